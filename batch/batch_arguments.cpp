#include "batch/batch_arguments.h"

#include <optional>
#include <string>

#include "batch/batch_report.h"
#include "batch/text_report.h"
#include "formdata/text.h"
#include "platform/failure.h"

std::string batch_synopsis() {
  // The second line lines up under the first one's options after "usage: ".
  return "bxq-check [--warning-level HOURS] [--today MM-DD-YYYY]\n"
         "                 [--format " + report_format_names() + "] [--watch] FILE...";
}

namespace {

// Whether a text is one or more digits.
bool all_digits(std::string_view text) {
  return !text.empty() && consists_of(text, "0123456789");
}

struct DateParts {
  int month, day, year;
};

// The numbers of a text MM-DD-YYYY; nothing for a text of another form.
std::optional<DateParts> date_parts(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  std::string_view month = text.substr(0, 2), day = text.substr(3, 2), year = text.substr(6, 4);
  if (!all_digits(month) || !all_digits(day) || !all_digits(year)) return std::nullopt;
  return DateParts{std::stoi(std::string(month)), std::stoi(std::string(day)), std::stoi(std::string(year))};
}

}  // namespace

std::string batch_usage() {
  return "usage: " + batch_synopsis() +
         "\n"
         "Checks saved bill forms (PX.SAV files) and prints their ERROR, WARNING and NOTE\n"
         "messages.\n"
         "A FILE may be a pipe or a FIFO; - is standard input.\n"
         "\n"
         "  --warning-level HOURS  hours on one day above which the service grid warns,\n"
         "                         0 to 24 (default 8)\n"
         "  --today MM-DD-YYYY     the date the submission date is compared with\n"
         "                         (default: today's local date)\n"
         "  --format FORMAT        output format: " +
         report_format_names() +
         " (default text)\n"
         "  --watch                check each FILE, then again at each save until Ctrl-C;\n"
         "                         on a terminal the report is redrawn each time\n"
         "  --list-messages        print the table of every message in markdown and exit\n"
         "  --list-fields          print the table of every field the checks read in\n"
         "                         markdown and exit\n"
         "  -h, --help             show this help and exit\n"
         "  --version              show the version and exit\n"
         "\n"
         "Exit status: 0 no ERROR message, 1 an ERROR message, 2 a check not completed,\n"
         "64 a usage error; with --watch 0 when ended by the user, 2 when the watch could\n"
         "not be set up. The manual: man bxq-check\n";
}

std::optional<Fixed> parse_warning_level(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  std::size_t point = digits.find('.');
  std::string_view whole_part = digits.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  bool is_number = (whole_part.empty() || all_digits(whole_part)) && (fraction.empty() || all_digits(fraction)) &&
                   !(whole_part.empty() && fraction.empty());
  if (!is_number) return std::nullopt;
  try {
    Fixed level = text_to_fixed(text);
    if (level < Fixed{} || level > highest_warning_level) return std::nullopt;
    return level;
  } catch (const Failure&) {
    return std::nullopt;  // too large for the fixed-point type, so above 24 as well
  }
}

std::string calendar_date_problem(std::string_view text) {
  std::optional<DateParts> date = date_parts(text);
  if (!date) return "";
  auto [m, d, y] = *date;
  if (m < 1 || m > 12) return "there is no month " + std::to_string(m);
  if (d < 1) return "there is no day 0";
  if (y < 1) return "there is no year 0";
  static constexpr int days_in_month[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static constexpr const char* month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d <= days_in_month[m - 1] + (m == 2 && leap ? 1 : 0)) return "";
  if (m == 2 && d == 29) return "February has no day 29 in " + std::to_string(y) + ", which is not a leap year";
  return std::string(month_names[m - 1]) + " has no day " + std::to_string(d);
}

bool is_calendar_date(std::string_view text) {
  return date_parts(text) && calendar_date_problem(text).empty();
}

BatchArguments parse_batch_arguments(std::span<const std::string_view> arguments) {
  BatchArguments parsed;
  parsed.options.format = &text_report_format;
  auto usage_error = [&](std::string error) {
    parsed.action = BatchAction::usage_error;
    parsed.error = std::move(error);
    return parsed;
  };
  bool options_ended = false;
  parsed.options.files.reserve(arguments.size());  // most arguments are files
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view arg = arguments[i];
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      parsed.options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      parsed.action = BatchAction::help;
      return parsed;
    }
    if (arg == "--version") {
      parsed.action = BatchAction::version;
      return parsed;
    }
    if (arg == "--list-messages") {
      parsed.action = BatchAction::list_messages;
      return parsed;
    }
    if (arg == "--list-fields") {
      parsed.action = BatchAction::list_fields;
      return parsed;
    }
    if (arg == "--watch") {
      parsed.options.watch = true;
      continue;
    }
    // The options with a value take it as the next argument or after "=".
    std::string_view name = arg, value;
    bool has_value = false;
    if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    if (name != "--warning-level" && name != "--today" && name != "--format")
      return usage_error("unknown option '" + std::string(name) + "'");
    if (!has_value) {
      if (i + 1 >= arguments.size()) return usage_error("option '" + std::string(name) + "' needs a value");
      value = arguments[++i];
    }
    if (name == "--warning-level") {
      std::optional<Fixed> level = parse_warning_level(value);
      if (!level)
        return usage_error("the warning level must be a number of hours from 0 to 24, not '" + std::string(value) + "'");
      parsed.options.warning_level = *level;
    } else if (name == "--today") {
      if (!date_parts(value))
        return usage_error("the date must be a date MM-DD-YYYY, not '" + std::string(value) + "'");
      if (std::string problem = calendar_date_problem(value); !problem.empty())
        return usage_error("the date '" + std::string(value) + "' does not exist: " + problem);
      parsed.options.today = value;
    } else {
      parsed.options.format = find_report_format(value);
      if (!parsed.options.format)
        return usage_error("unknown format '" + std::string(value) + "' (formats: " + report_format_names() + ")");
    }
  }
  if (parsed.options.files.empty()) return usage_error("no FILE given");
  return parsed;
}

