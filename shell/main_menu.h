#ifndef SHELL_MAIN_MENU_H
#define SHELL_MAIN_MENU_H
// Start-up and the main menu: A aligns the form, C checks the data, Esc ends the program.

class Platform;
struct RunState;

// The maker's notice of the first menu display.
extern const char* const makers_notice_text;

// Sets up the run state: tables, device setting, marks. Failures go to the error trap.
void start_up(RunState& state, Platform& io);
// The main menu; never returns: Esc ends the program.
[[noreturn]] void main_menu(RunState& state, Platform& io);
// Start-up, then the main menu; never returns: the program ends with ProgramEnd.
[[noreturn]] void run_program(RunState& state, Platform& io);

#endif
