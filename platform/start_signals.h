#ifndef PLATFORM_START_SIGNALS_H
#define PLATFORM_START_SIGNALS_H
// The signal dispositions the user gave the program at its start, which what it starts is
// given in turn: a signal the program was started with ignored (as nohup ignores SIGHUP)
// stays ignored for what it starts.

// Notes the signals the program was started with ignored, then ignores SIGXFSZ as
// ignore_file_size_signal does. Called first at start-up, before any disposition is changed,
// by a program that starts others; one that does not call it has its dispositions noted at
// the first question.
void take_start_signal_dispositions();
// Ignores SIGXFSZ, so that a write past the file-size limit fails with EFBIG (a full disk)
// instead of ending the program; all that a program that starts nothing needs at its start.
void ignore_file_size_signal();
// Whether the program was started with `signo` ignored.
bool ignored_at_start(int signo);

#endif
