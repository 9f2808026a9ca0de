#ifndef DEVICES_PRINT_COMMAND_LOG_H
#define DEVICES_PRINT_COMMAND_LOG_H
// What print commands say on their error output, kept in a log in the user's state folder
// ($XDG_STATE_HOME/bxq, else ~/.local/state/bxq), so that the reason a command failed is not
// lost while nothing of it reaches the screen; and the line the program leaves on its standard
// error at the end when a command failed. The log cannot be made to write elsewhere: its
// folder is the user's own (made 0700), the file is opened without following a link and is
// kept small. A log that cannot be written stops no print job; the closing line says so.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

constexpr const char* print_log_file_name = "print.log";
// Where the log goes once it has grown past its bound; the log before that one is dropped.
constexpr const char* print_log_old_file_name = "print.log.old";
// The most of a job's error output that is kept: its end, where the reason mostly stands.
constexpr std::size_t kept_error_output = 4096;
// The log grows to about this size before it is started afresh.
constexpr std::size_t print_log_bound = 64 * 1024;

// The end of what a command has written to its error output.
struct ErrorOutput {
  std::string last;       // at most kept_error_output bytes
  std::size_t total = 0;  // every byte it wrote
  void add(std::string_view bytes);
};

// A print job as the log tells it.
struct PrintJob {
  std::string command_line;
  std::string outcome;  // how it ended: "it ended with status 0", ...
  bool failed = false;  // the job raised its failure
  ErrorOutput errors;
};

// The folder of the log: an absolute XDG_STATE_HOME, else an absolute HOME, with .local/state;
// then bxq. Empty when neither is set.
std::string print_log_folder(const std::function<std::string(const std::string&)>& environment);

// The entry the log gets for a job, stamped with the local time given.
std::string print_log_entry(const PrintJob& job, const std::string& stamp);

// What the print jobs of a run leave for the closing line: how many failed, where their
// entries went, and why one could not be written.
class PrintJobRecord {
 public:
  // Adds the job to the log in `folder` when it failed or wrote to its error output, and notes
  // it for the closing line. Never raises: a log that cannot be written is noted instead.
  void keep(const std::string& folder, const PrintJob& job) noexcept;
  // The closing line about the jobs kept (without the program's name), and forgets them:
  // empty when none failed and every log entry was written.
  std::string take_notice();

 private:
  int failed_jobs_ = 0;
  std::string log_path_;  // where the entries went
  std::string problem_;   // why an entry could not be written; empty when all were
};

#endif
