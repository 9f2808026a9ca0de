#ifndef PLATFORM_CHILD_PROCESS_H
#define PLATFORM_CHILD_PROCESS_H
// Starting other programs (the command interpreter, a print command) with the signal
// dispositions the user gave this one (start_signals.h): a signal the program was started
// with ignored stays ignored for what it starts; every other signal is at its default action,
// and none is blocked. And waiting for one to end.

#include <string>
#include <sys/types.h>
#include <vector>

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
// Waits until a child has ended, again after a signal, and collects it. Returns how it ended,
// as waitpid reports it; 0 when there is no such child to wait for (it was collected already).
int wait_for_child(pid_t pid);

#endif
