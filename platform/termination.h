#ifndef PLATFORM_TERMINATION_H
#define PLATFORM_TERMINATION_H
// Whether a signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) has asked the program to end. The signal
// handler only sets this flag; every blocking wait that is cut short checks it and the program
// leaves through its normal way out, so the terminal is given back as it was found.

#include <array>
#include <csignal>
#include <sys/types.h>

// Signals whose default action ends a program quietly; they end it through its normal way out.
inline constexpr std::array ending_signals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGALRM,  SIGUSR1,
                                              SIGUSR2, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR, SIGSTKFLT};

// Whether the program has been asked to end.
bool termination_requested() noexcept;
// The signal that asked for the end, 0 when none did.
int termination_signal() noexcept;
// Records a request to end by a signal; safe to call from a signal handler.
void request_termination(int signo) noexcept;
// The same request as the flag that a library's call watches to give up a wait ("cancel",
// non-zero once the program is to end); a signal handler sets it.
int* termination_cancel_flag() noexcept;
// A descriptor that is readable from the request to end on, for a wait in poll(2): a signal
// that comes just before the wait still ends it. Made at the first call (a pipe of the
// process's own, closed on exec); raises the failure when no pipe can be had.
int termination_wake_descriptor();

// The process groups of the print commands that run, so that a program that ends at once (a
// crash, or a second signal) takes them with it.
void note_running_group(pid_t group) noexcept;
void forget_running_group(pid_t group) noexcept;
// Kills every noted group; safe to call from a signal handler.
void kill_running_groups_now() noexcept;

// The file that the program is writing and that goes should it end at once (a second ending
// signal): its folder, as a descriptor, and its name there. One at a time; the name is copied.
void note_file_to_remove(int folder, const char* name) noexcept;
void forget_file_to_remove() noexcept;
// Removes the noted file; safe to call from a signal handler.
void remove_noted_file_now() noexcept;

// Ends the process by `signo` with its default action; safe to call from a signal handler.
[[noreturn]] void raise_default(int signo) noexcept;
// Ends the program by the signal that asked for the end, with its default action, once its
// way out is done; returns when no signal asked.
void end_by_requested_signal();

// The handlers of a program without a screen: an ending signal asks it to end, and a second
// one, before it is out, ends it at once; SIGPIPE is ignored, so that a write to a closed pipe
// fails with EPIPE. A signal the program was started with ignored (as nohup does) stays ignored.
void install_termination_handlers();

#endif
