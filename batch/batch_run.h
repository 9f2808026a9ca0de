#ifndef BATCH_BATCH_RUN_H
#define BATCH_BATCH_RUN_H
// The run of the batch checker: the rules of the data check over the saved forms named on the
// command line, without a screen, each file's report written in the chosen format.

#include <string>
#include <string_view>

class NumberedChannels;
class FileChannels;
class StandardStreams;
struct BatchOptions;
struct Failure;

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

#endif
