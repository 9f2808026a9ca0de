#ifndef CHECKER_BATCH_CHECK_H
#define CHECKER_BATCH_CHECK_H
// The batch checker: runs the rules of the data check over saved forms named on the command
// line, without a screen, and prints each file's message list.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/fixed_point.h"
#include "rules/check_context.h"

class NumberedChannels;
class FileChannels;
class StandardStreams;
struct ReportFormat;

// Exit statuses: no ERROR line; an ERROR line; a check not completed; a usage error.
constexpr int exit_clean = 0;
constexpr int exit_errors = 1;
constexpr int exit_incomplete = 2;
constexpr int exit_usage = 64;

struct BatchOptions {
  Fixed warning_level = default_warning_level;
  std::string today;  // MM-DD-YYYY; empty for today's local date
  const ReportFormat* format = nullptr;
  std::vector<std::string_view> files;  // the names as the command line holds them
};

enum class BatchAction { check, help, version, list_messages, list_fields, usage_error };

struct BatchArguments {
  BatchAction action = BatchAction::check;
  BatchOptions options;
  std::string error;  // what is wrong, for a usage error
};

// The one-line synopsis.
extern const char* const batch_synopsis;

// Reads the command line (without the program name); the options' file names view its
// arguments, which must outlive them.
BatchArguments parse_batch_arguments(std::span<const std::string_view> arguments);
// The warning level of a text: a decimal number from 0 to 24; nothing for anything else.
std::optional<Fixed> parse_warning_level(std::string_view text);
// Whether a text is a date MM-DD-YYYY that exists in the calendar.
bool is_calendar_date(std::string_view text);
// Why a date MM-DD-YYYY does not exist, in words ("February has no day 30"); empty when it
// exists or when the text is not of that form.
std::string calendar_date_problem(std::string_view text);

// The channels the checker reads its files on: paths as given, pipes, FIFOs and "-" as well,
// devices and drives named by the process's environment.
FileChannels batch_file_channels();
// Checks every file, read through `files`, and writes the reports; returns the highest status
// of all files.
int run_batch_check(NumberedChannels& files, StandardStreams& out, const BatchOptions& options);
// The whole program: arguments, checks, reports; returns the exit status.
int bxq_check(NumberedChannels& files, StandardStreams& out, std::span<const std::string_view> arguments,
              std::string_view version);

#endif
