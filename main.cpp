// bxq: checks the saved bill form and aligns the paper form in the printer.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/child_process.h"
#include "platform/device_timeout.h"
#include "platform/failure.h"
#include "platform/print_command_log.h"
#include "platform/terminal_platform.h"
#include "platform/terminal_signals.h"
#include "screens/shell_state.h"
#include "shell/main_menu.h"

namespace {

constexpr const char* help_text =
    "usage: bxq\n"
    "Checks the saved bill form PX.SAV in the current directory against the billing rules,\n"
    "shows, prints or copies the messages, and aligns the paper form in the printer.\n"
    "It takes no arguments. PXCNFG=PRINT:DEVICE[,NOBEEP] chooses the printer; BXQ_LPT1 and\n"
    "the other BXQ_ settings say where a device name leads (see the README).\n";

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
  if (std::string problem = device_timeout_setting_problem(); !problem.empty()) {
    std::fprintf(stderr, "bxq: %s\n", problem.c_str());
    return 1;
  }
  std::string fault;
  try {
    TerminalPlatform io;
    ShellState state;
    run_program(state, io);
  } catch (const ProgramEnd&) {
    // The normal way out; leaving the block gave the terminal back.
  } catch (const std::exception& e) {
    fault = e.what();
  }
  // Now that the terminal is the user's again: where a failed print command's words are.
  if (std::string notice = take_print_command_notice(); !notice.empty())
    std::fprintf(stderr, "bxq: %s\n", notice.c_str());
  // A program told to end by a signal ends by it, now that the terminal is restored.
  end_by_requested_signal();
  if (!fault.empty()) {
    std::fprintf(stderr, "bxq: %s\n", fault.c_str());
    return 1;
  }
  return 0;
}
