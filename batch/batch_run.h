#ifndef BATCH_BATCH_RUN_H
#define BATCH_BATCH_RUN_H
// The run of the batch checker: the rules of the data check over the saved forms named on the
// command line, without a screen, each file's report written in the chosen format.

#include <memory>
#include <string>
#include <string_view>

class NumberedChannels;
class FileChannels;
class StandardStreams;
struct BatchOptions;
struct Failure;
struct FileReport;

// Exit statuses: no ERROR line; an ERROR line; a check not completed; a usage error.
constexpr int exit_clean = 0;
constexpr int exit_errors = 1;
constexpr int exit_incomplete = 2;
constexpr int exit_usage = 64;

// The program's name, as its diagnostics begin.
inline constexpr std::string_view batch_program = "bxq-check";

// A failure in words: the system's reason where there is one.
std::string failure_reason(const Failure& f);
// The channels the checker reads its files on: paths as given, pipes, FIFOs and "-" as well;
// nothing is written on them.
FileChannels batch_file_channels();
// Checks every file, read through `files`, and writes the reports; returns the highest status
// of all files.
int run_batch_check(NumberedChannels& files, StandardStreams& out, const BatchOptions& options);

// The checks of one file after another with the options of the run, each as the run makes it,
// for a caller that reports them itself: what is kept from file to file, and the last result.
class FileChecker {
 public:
  explicit FileChecker(const BatchOptions& options);
  ~FileChecker();
  FileChecker(const FileChecker&) = delete;
  FileChecker& operator=(const FileChecker&) = delete;

  // Checks the file `name`, read through `files`; the report views `name` and the checker's
  // messages, which stay until the next check.
  FileReport check(NumberedChannels& files, const std::string& name);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// What there is to tell of a file, as standard error shows it: "bxq-check: NAME: TEXT" and a
// line feed, the name and the text as they are to be shown.
std::string file_diagnostic(std::string_view shown_name, std::string_view shown_text);

#endif
