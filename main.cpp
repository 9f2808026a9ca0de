// bxq: checks the saved bill form and aligns the paper form in the printer.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "devices/device_timeout.h"
#include "devices/output_devices.h"
#include "files/file_channels.h"
#include "pages/page_settings.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/start_signals.h"
#include "platform/termination.h"
#include "printsystem/print_queue.h"
#include "screens/run_state.h"
#include "shell/main_menu.h"
#include "terminal/terminal_platform.h"
#include "terminal/terminal_signals.h"

namespace {

// Complete by itself, for a user who has no README: the keys, then one entry a setting.
constexpr const char* help_text =
    "usage: bxq\n"
    "       bxq -h | --help | --version\n"
    "Checks the saved bill form PX.SAV in the current folder against the billing\n"
    "rules, shows, prints or copies its ERROR, WARNING and NOTE messages, and aligns\n"
    "the paper form in the printer. The terminal must be at least 80x25.\n"
    "\n"
    "Main menu:\n"
    "  A    align the paper form: each key prints two X marks on a line, Esc ends\n"
    "  C    check PX.SAV: any key but Esc at the math reminder (Esc goes back),\n"
    "       the warning level (Esc Esc takes 8 hours), the messages (Esc leaves\n"
    "       them), then P print, C copy to a file (the name is typed in upper\n"
    "       case), M show again, D command shell, Esc back\n"
    "  Esc  end bxq; Esc on an error screen ends it too\n"
    "\n"
    "Settings, in the environment:\n"
    "  PXCNFG=PRINT:DEVICE[,NOBEEP]  the printer: PRN (the default), LPT1 to LPT3,\n"
    "                                COM1 to COM4 or AUX; NOBEEP: no beeps\n"
    "  BXQ_LPT1, BXQ_LPT2, BXQ_LPT3, BXQ_PRN, BXQ_COM1 to BXQ_COM4, BXQ_AUX\n"
    "                                where a device leads: a path (a device, FIFO,\n"
    "                                or a file, added to), |COMMAND, run by\n"
    "                                /bin/sh -c for each print job, or cups:QUEUE\n"
    "                                (cups: the default printer) for the print\n"
    "                                system's pages; by default /dev/lp0 to\n"
    "                                /dev/lp2 (else /dev/usb/lp0 ..., else for\n"
    "                                LPT1 the default printer), /dev/ttyS0 to\n"
    "                                /dev/ttyS3; PRN and AUX as LPT1 and COM1\n"
    "  BXQ_DRIVE_A to BXQ_DRIVE_Z    the folder of a drive letter in a copy's name\n"
    "  BXQ_DEVICE_TIMEOUT=SECONDS    seconds a device may take no data (default 30):\n"
    "                                from 0.001 to 86400, a point as decimal mark\n"
    "  BXQ_PAGE_SIZE=letter|a4|legal the paper of a print queue's pages (default:\n"
    "                                the printer's)\n"
    "  BXQ_PAGE_LEFT, BXQ_PAGE_TOP   inches from the sheet's edges to the first\n"
    "                                column and line, 0 to 10 (default: centred,\n"
    "                                and 0.5)\n"
    "  CUPS_SERVER, LPDEST, PRINTER  the print system and its default printer\n"
    "  XDG_STATE_HOME, HOME          the print log of the print commands' errors:\n"
    "                                $XDG_STATE_HOME/bxq/print.log, else\n"
    "                                ~/.local/state/bxq/print.log\n"
    "  COMSPEC, SHELL                the command shell of key D (else /bin/sh);\n"
    "                                EXIT in any case ends bash, sh and zsh there\n"
    "  TMPDIR                        where that shell's startup files are kept\n"
    "                                while it runs (else /tmp)\n"
    "\n"
    "More in the manual page: man bxq\n";

}  // namespace

int main(int argc, char** argv) {
  take_start_signal_dispositions();  // a file-size limit is a full disk, not the end
  if (argc > 1) {
    std::string arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::fputs(help_text, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("bxq " BXQ_VERSION);
      return 0;
    }
    std::fprintf(stderr, "bxq: takes no arguments (see bxq --help)\n");
    return 64;
  }
  // A setting that cannot be right is refused before the terminal is taken.
  std::string problem = device_timeout_setting_problem();
  if (problem.empty()) problem = page_setting_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "bxq: %s\n", problem.c_str());
    return 1;
  }
  std::string fault;
  // Names typed in the program are matched as DOS matches them; a device may lead to a print queue.
  FileChannels files(LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>(environment_value, open_print_queue));
  try {
    TerminalPlatform io(files);
    RunState state;
    run_program(state, io);
  } catch (const ProgramEnd&) {
    // The normal way out; leaving the block gave the terminal back.
  } catch (const std::exception& e) {
    fault = e.what();
  }
  // Now that the terminal is the user's again: where a failed print command's words are, and
  // why a print job was refused, which the error screen could not say.
  for (const std::string& notice : files.take_notices()) std::fprintf(stderr, "bxq: %s\n", notice.c_str());
  // A program told to end by a signal ends by it, now that the terminal is restored.
  end_by_requested_signal();
  if (!fault.empty()) {
    std::fprintf(stderr, "bxq: %s\n", fault.c_str());
    return 1;
  }
  return 0;
}
