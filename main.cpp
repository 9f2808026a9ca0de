// bxq: checks the saved bill form and aligns the paper form in the printer.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/failure.h"
#include "platform/terminal_platform.h"
#include "platform/terminal_signals.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"

int main() {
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
  // A program told to end by a signal ends by it, now that the terminal is restored.
  end_by_requested_signal();
  if (!fault.empty()) {
    std::fprintf(stderr, "bxq: %s\n", fault.c_str());
    return 1;
  }
  return 0;
}
