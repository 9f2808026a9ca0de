#ifndef DEVICES_DEVICE_COMMAND_H
#define DEVICES_DEVICE_COMMAND_H
// A print command as an output device: a command line run by /bin/sh -c that reads the
// bytes on its standard input. The program keeps a reading end of that pipe of its own, so
// that the bytes the command never took are still there to be counted once it has ended.
// What the command writes to its error output is collected while the job runs and kept in the
// print log (print_command_log.h) when the job ends; nothing of it reaches the terminal.

#include <string>
#include <sys/types.h>

#include "devices/print_command_log.h"

struct PrintCommand {
  pid_t pid = -1;    // the shell, leader of the command's process group; -1 once reaped
  int input = -1;    // the write end of its standard input; non-blocking, closed on exec
  int unread = -1;   // our reading end of the same pipe, never read
  int errors = -1;   // our reading end of its error output; non-blocking, closed on exec
  bool ended = false;  // the shell has ended; it is reaped only with the rest of its group
  int status = 0;      // how the shell ended, as waitpid reports it, once ended
  std::string log_folder;  // where the job is logged; empty: nowhere
  PrintJob job;            // the job as the log will tell it
};

// Starts the command in a session and process group of its own, without a controlling
// terminal, with the signal dispositions the program was started with; its output is
// discarded and its error output collected, so that nothing disturbs the screen. The job is
// logged in `log_folder`. Raises the code of a failure.
PrintCommand start_print_command(const std::string& command_line, const std::string& log_folder);
// Whether the command's shell has ended; notes how, and leaves it to be reaped at the end.
bool print_command_ended(PrintCommand& command);
// Takes what the command has written to its error output so far, without waiting.
void collect_print_command_errors(PrintCommand& command);
// Raises the device fault of a command that ended before it had taken every byte.
[[noreturn]] void raise_print_command_gone(PrintCommand& command);
// Once its input is closed: waits up to `seconds` for the command to end. One still running
// then is ended and raises 24; one that ended with a status other than 0, by a signal, or
// before it had taken every byte raises 25. A request to end the program ends the command
// and raises ProgramEnd. However the job ends, what is left of the command's process group
// is ended with it (SIGTERM, then SIGKILL a second later), the shell is reaped, the job is
// logged and the command's descriptors are closed.
void finish_print_command(PrintCommand& command, double seconds);
// Ends the command, its whole process group, collects it, logs the job and closes its
// descriptors; for every way out of the program.
void end_print_command(PrintCommand& command) noexcept;

#endif
