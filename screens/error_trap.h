#ifndef SCREENS_ERROR_TRAP_H
#define SCREENS_ERROR_TRAP_H
// The one error trap: the error screen, then the program goes on where the stage says.

#include <functional>

class Platform;
struct RunState;

// Ends the program through main, which restores the terminal.
[[noreturn]] void end_program();

// Whether a failure is the full message list that leads to the overflow end of a check.
bool is_message_list_overflow(const RunState& state, int code);

// Handles a failure with its code. Shows the error screen and reads a key; Esc ends the
// program. Returns only when the program goes on at the continuation point of the current
// stage (alignment marks, form read, review menu, message output after the resume question), and
// at once, without a screen, for a full message list. Other stages end with the internal error.
// `start_over` is passed to the resume question of the message output.
void error_trap(RunState& state, Platform& io, int code, const std::function<void()>& start_over = {});

// Asks whether to resume, restart or abandon the output; sets the print-control flag. To
// restart runs `start_over` at once, before the paper is adjusted: what a failed close left on
// the channel (a print job) is given up, so that the printer does not go on with it meanwhile.
void ask_print_resume(RunState& state, Platform& io, const std::function<void()>& start_over = {});

#endif
