// bxq: checks the saved bill form and aligns the paper form in the printer.

#include "platform/terminal_platform.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"

int main() {
  ShellState state;
  TerminalPlatform io;
  run_program(state, io);
  return 0;
}
