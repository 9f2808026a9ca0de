#ifndef BATCH_BATCH_ARGUMENTS_H
#define BATCH_BATCH_ARGUMENTS_H
// The command line of the batch checker: its options, its files and what it is asked to do.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/fixed_point.h"
#include "rules/check_context.h"

struct ReportFormat;

struct BatchOptions {
  Fixed warning_level = default_warning_level;
  std::string today;  // MM-DD-YYYY; empty for today's local date
  const ReportFormat* format = nullptr;
  bool watch = false;  // the files are checked again at each save, until the user ends it
  std::vector<std::string_view> files;  // the names as the command line holds them
};

enum class BatchAction { check, help, version, list_messages, list_fields, usage_error };

struct BatchArguments {
  BatchAction action = BatchAction::check;
  BatchOptions options;
  std::string error;  // what is wrong, for a usage error
};

// The synopsis, on two lines to fit 80 columns after "usage: ".
std::string batch_synopsis();
// The usage with every option, for --help.
std::string batch_usage();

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

#endif
