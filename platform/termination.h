#ifndef PLATFORM_TERMINATION_H
#define PLATFORM_TERMINATION_H
// Whether a signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) has asked the program to end. The signal
// handler only sets this flag; every blocking wait that is cut short checks it and the program
// leaves through its normal way out, so the terminal is given back as it was found.

// Whether the program has been asked to end.
bool termination_requested() noexcept;
// The signal that asked for the end, 0 when none did.
int termination_signal() noexcept;
// Records a request to end by a signal; safe to call from a signal handler.
void request_termination(int signo) noexcept;

#endif
