#ifndef PLATFORM_DEVICE_COMMAND_H
#define PLATFORM_DEVICE_COMMAND_H
// A print command as an output device: a command line run by /bin/sh -c that reads the
// bytes on its standard input.

#include <string>
#include <sys/types.h>

struct PrintCommand {
  pid_t pid = -1;
  int input = -1;  // the write end of its standard input; non-blocking, closed on exec
};

// Starts the command in a process group of its own, with the default signal dispositions;
// its output and error output are discarded, so that nothing disturbs the screen. Raises
// the code of a failure.
PrintCommand start_print_command(const std::string& command_line);
// Waits up to `seconds` for the command to end. A command still running then is ended and
// raises 24; one that ended with a status other than 0, or by a signal, raises 25.
void finish_print_command(pid_t pid, double seconds);

#endif
