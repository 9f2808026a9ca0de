#ifndef DEVICES_PRINT_COMMAND_H
#define DEVICES_PRINT_COMMAND_H
// A print command as an output device: a command line run by /bin/sh -c that reads the
// bytes on its standard input. The program keeps a reading end of that pipe of its own, so
// that the bytes the command never took are still there to be counted once it has ended.
// What the command writes to its error output is collected while the job runs and kept in the
// print log (print_command_log.h) when the job ends, and the record of the run's jobs notes it
// for the program's last words; nothing of it reaches the terminal.

#include <string>
#include <sys/types.h>

#include "devices/descriptor_output.h"
#include "devices/output_target.h"
#include "devices/print_command_log.h"

class PrintCommandOutput final : public DescriptorOutput {
 public:
  // Starts the command in a session and process group of its own, without a controlling
  // terminal, with the signal dispositions the program was started with; its output is
  // discarded and its error output collected, so that nothing disturbs the screen. The job is
  // logged in `log_folder` and kept in `record`, which outlives it. Raises the code of a failure.
  PrintCommandOutput(const PrintCommandTarget& target, const std::string& log_folder, PrintJobRecord& record,
                     double timeout);
  ~PrintCommandOutput() override { cancel(); }
  PrintCommandOutput(const PrintCommandOutput&) = delete;
  PrintCommandOutput& operator=(const PrintCommandOutput&) = delete;

  // Closes the command's input and waits up to the device timeout for it to end. One still
  // running then is ended and raises 24; one that ended with a status other than 0, by a
  // signal, or before it had taken every byte raises 25. A request to end the program ends the
  // command and raises ProgramEnd. However the job ends, what is left of the command's
  // process group is ended with it (SIGTERM, then SIGKILL a second later), the shell is
  // reaped, the job is logged and the command's descriptors are closed.
  void finish() override;
  // Ends the command, its whole process group, collects it, logs the job and closes its
  // descriptors; for every way out of the program.
  void cancel() noexcept override;

 private:
  // Raises the device fault of a command that ended before it had taken every byte.
  void check_reader() override;
  int watched_beside() const override { return errors_.get(); }
  void take_watched() override;
  // Whether the command's shell has ended; notes how, and leaves it to be reaped at the end.
  bool ended();
  // Takes up to `most` bytes of the command's error output that are there now.
  void collect_errors(std::size_t most);
  // Waits one step, waking early for error output to collect.
  void wait_a_step();
  // Waits up to `seconds` for the command to end; false when it is still running.
  bool wait_for(double seconds);
  // Ends what is left of the command's process group and reaps the shell.
  void end_group();
  // Closes the command's descriptors and logs the job; the group has ended.
  void close_job() noexcept;

  pid_t pid_ = -1;      // the shell, leader of the command's process group; -1 once reaped
  Descriptor unread_;   // our reading end of its standard input, never read
  Descriptor errors_;   // our reading end of its error output; non-blocking, closed on exec
  bool ended_ = false;  // the shell has ended; it is reaped only with the rest of its group
  int status_ = 0;      // how the shell ended, as waitpid reports it, once ended
  bool gone_ = false;   // it ended before taking every byte, and that was raised
  std::string log_folder_;  // where the job is logged; empty: nowhere
  PrintJobRecord& record_;
  PrintJob job_;  // the job as the log will tell it
};

#endif
