#ifndef PLATFORM_DEVICE_COMMAND_H
#define PLATFORM_DEVICE_COMMAND_H
// A print command as an output device: a command line run by /bin/sh -c that reads the
// bytes on its standard input. The program keeps a reading end of that pipe of its own, so
// that the bytes the command never took are still there to be counted once it has ended.

#include <string>
#include <sys/types.h>

struct PrintCommand {
  pid_t pid = -1;    // the shell, leader of the command's process group; -1 once reaped
  int input = -1;    // the write end of its standard input; non-blocking, closed on exec
  int unread = -1;   // our reading end of the same pipe, never read
  bool ended = false;
  int status = 0;    // as waitpid gave it, once ended
};

// Starts the command in a process group of its own, with the signal dispositions the program
// was started with; its output and error output are discarded, so that nothing disturbs the
// screen. Raises the code of a failure.
PrintCommand start_print_command(const std::string& command_line);
// Whether the command has ended; collects it when it has.
bool print_command_ended(PrintCommand& command);
// Once its input is closed: waits up to `seconds` for the command to end. One still running
// then is ended and raises 24; one that ended with a status other than 0, by a signal, or
// before it had taken every byte raises 25. A request to end the program ends the command
// and raises ProgramEnd. The command's descriptors are closed on every way out.
void finish_print_command(PrintCommand& command, double seconds);
// Ends the command, its whole process group, collects it and closes its descriptors; for
// every way out of the program.
void end_print_command(PrintCommand& command) noexcept;

#endif
