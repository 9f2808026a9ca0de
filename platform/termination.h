#ifndef PLATFORM_TERMINATION_H
#define PLATFORM_TERMINATION_H
// Whether a signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) has asked the program to end. The signal
// handler only sets this flag; every blocking wait that is cut short checks it and the program
// leaves through its normal way out, so the terminal is given back as it was found.

#include <sys/types.h>

// Whether the program has been asked to end.
bool termination_requested() noexcept;
// The signal that asked for the end, 0 when none did.
int termination_signal() noexcept;
// Records a request to end by a signal; safe to call from a signal handler.
void request_termination(int signo) noexcept;

// The process groups of the print commands that run, so that a program that ends at once (a
// crash, or a second signal) takes them with it.
void note_running_group(pid_t group) noexcept;
void forget_running_group(pid_t group) noexcept;
// Kills every noted group; safe to call from a signal handler.
void kill_running_groups_now() noexcept;

#endif
