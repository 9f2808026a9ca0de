#include "batch/batch_arguments.h"

#include <chrono>
#include <optional>
#include <string>

#include "batch/batch_report.h"
#include "batch/text_report.h"
#include "formdata/text.h"
#include "platform/command_line.h"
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
  using namespace std::chrono;
  std::optional<DateParts> date = date_parts(text);
  if (!date) return "";
  auto [m, d, y] = *date;
  month named{static_cast<unsigned>(m)};
  if (!named.ok()) return "there is no month " + std::to_string(m);
  if (d < 1) return "there is no day 0";
  if (y < 1) return "there is no year 0";
  if (year_month_day{year{y}, named, day{static_cast<unsigned>(d)}}.ok()) return "";
  if (m == 2 && d == 29) return "February has no day 29 in " + std::to_string(y) + ", which is not a leap year";
  static constexpr const char* month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  return std::string(month_names[m - 1]) + " has no day " + std::to_string(d);
}

BatchArguments parse_batch_arguments(std::span<const std::string_view> arguments) {
  enum Option { warning_level, today, format, watch, list_messages, list_fields, help, version };
  static constexpr CommandOption options[] = {
      {"warning-level", 0, true, warning_level}, {"today", 0, true, today},
      {"format", 0, true, format},               {"watch", 0, false, watch},
      {"list-messages", 0, false, list_messages}, {"list-fields", 0, false, list_fields},
      {"help", 'h', false, help},                {"version", 0, false, version},
  };
  BatchArguments parsed;
  parsed.options.format = &text_report_format;
  auto usage_error = [&](std::string error) {
    parsed.action = BatchAction::usage_error;
    parsed.error = std::move(error);
    return parsed;
  };
  auto answer = [&](BatchAction action) {
    parsed.action = action;
    return parsed;
  };
  parsed.options.files.reserve(arguments.size());  // most arguments are files
  CommandLine line(arguments, options);
  while (std::optional<CommandLineItem> item = line.next()) {
    std::string_view value = item->value;
    if (item->kind == CommandLineItem::Kind::error) return usage_error(item->error);
    if (item->kind == CommandLineItem::Kind::operand) {
      parsed.options.files.push_back(value);
      continue;
    }
    switch (item->id) {
      case help: return answer(BatchAction::help);
      case version: return answer(BatchAction::version);
      case list_messages: return answer(BatchAction::list_messages);
      case list_fields: return answer(BatchAction::list_fields);
      case watch: parsed.options.watch = true; break;
      case warning_level: {
        std::optional<Fixed> level = parse_warning_level(value);
        if (!level)
          return usage_error("the warning level must be a number of hours from 0 to 24, not '" + std::string(value) +
                             "'");
        parsed.options.warning_level = *level;
        break;
      }
      case today:
        if (!date_parts(value))
          return usage_error("the date must be a date MM-DD-YYYY, not '" + std::string(value) + "'");
        if (std::string problem = calendar_date_problem(value); !problem.empty())
          return usage_error("the date '" + std::string(value) + "' does not exist: " + problem);
        parsed.options.today = value;
        break;
      case format:
        parsed.options.format = find_report_format(value);
        if (!parsed.options.format)
          return usage_error("unknown format '" + std::string(value) + "' (formats: " + report_format_names() + ")");
        break;
    }
  }
  if (parsed.options.files.empty()) return usage_error("no FILE given");
  return parsed;
}
