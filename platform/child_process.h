#ifndef PLATFORM_CHILD_PROCESS_H
#define PLATFORM_CHILD_PROCESS_H
// Starting other programs (the command interpreter, a print command) with the signal
// dispositions the user gave this one: a signal the program was started with ignored (as
// nohup ignores SIGHUP) stays ignored for what it starts; every other signal is at its
// default action, and none is blocked.

#include <string>
#include <sys/types.h>
#include <vector>

// Notes the signals the program was started with ignored, then ignores SIGXFSZ so that a
// write past the file-size limit fails with EFBIG (a full disk) instead of ending the
// program. Called first at start-up, before any disposition is changed; a program that does
// not call it has its dispositions noted at the first question or start.
void take_start_signal_dispositions();
// Whether the program was started with `signo` ignored.
bool ignored_at_start(int signo);

struct ChildStart {
  std::vector<std::string> argv;  // argv[0] names the program, looked up on PATH
  int input = -1;                 // becomes the child's standard input; -1 keeps ours
  bool quiet = false;             // standard output and error go to /dev/null
  int error_output = -1;          // becomes the child's standard error, quiet or not; -1: as above
  bool own_session = false;       // the child leads a session and group of its own, without a terminal
  std::vector<std::string> settings;  // NAME=value for the child's environment, in place of ours of that name
};
// Starts the program; returns the system's error number, 0 when it started.
int start_child(const ChildStart& how, pid_t& pid);

#endif
