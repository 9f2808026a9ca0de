#include "checker/batch_check.h"

#include <cctype>
#include <memory>
#include <new>

#include "checker/batch_report.h"
#include "checker/json_report.h"
#include "devices/file_channels.h"
#include "devices/standard_streams.h"
#include "formdata/builtin_tables.h"
#include "formdata/field_map.h"
#include "formdata/form_data.h"
#include "formdata/message_catalog.h"
#include "formdata/message_list.h"
#include "formdata/text.h"
#include "platform/channels.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/local_date.h"
#include "platform/numbered_channels.h"
#include "rules/check_context.h"
#include "rules/rule_sequence.h"

const char* const batch_synopsis =
    "bxq-check [--warning-level HOURS] [--today MM-DD-YYYY] [--format FORMAT] FILE...";

namespace {

const ReportFormat* const report_formats[] = {&text_report_format, &json_report_format};

constexpr std::string_view program = "bxq-check";
// A field's text in a report is cut to this many characters.
constexpr std::size_t quoted_field_length = 40;

// The usage with every option, for --help.
std::string usage_text() {
  return std::string("usage: ") + batch_synopsis +
         "\n"
         "Checks saved bill forms (PX.SAV files) and prints their ERROR, WARNING and NOTE messages.\n"
         "A FILE may be a pipe or a FIFO; - is standard input.\n"
         "\n"
         "  --warning-level HOURS  hours on one day above which the service grid warns,\n"
         "                         0 to 24 (default 8)\n"
         "  --today MM-DD-YYYY     the date the submission date is compared with\n"
         "                         (default: today's local date)\n"
         "  --format FORMAT        output format: " +
         report_format_names() +
         " (default text)\n"
         "  --list-messages        print the table of every message in markdown and exit\n"
         "  --list-fields          print the table of every field the checks read in markdown\n"
         "                         and exit\n"
         "  -h, --help             show this help and exit\n"
         "  --version              show the version and exit\n"
         "\n"
         "Exit status: 0 no ERROR message, 1 an ERROR message, 2 a check not completed,\n"
         "64 a usage error.\n";
}

// The state one run reuses from file to file; the probe looks for the field at fault after a
// number too large stopped a check.
struct BatchSession {
  BuiltinTables tables;
  FormData form;
  MessageList messages;
  FormData probe_form;
  MessageList probe_messages;
};

// A failure in words: the system's reason where there is one.
std::string failure_reason(const Failure& f) {
  if (f.os_error != 0) return system_error_text(f.os_error);
  if (f.code == failure_code::path_file_access_error) return "not a regular file or a pipe";
  std::string text(error_text(f.code));
  std::size_t start = text.find_first_not_of(": ");
  text = start == std::string::npos ? std::string() : text.substr(start);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text + " (error code " + std::to_string(f.code) + ")";
}

// Whether a printed line begins an ERROR message.
bool has_error_line(const MessageList& list, int last_line) {
  for (int k = 1; k <= last_line; ++k)
    if (list.lines[k].starts_with("ERROR: ")) return true;
  return false;
}

// What checking one file gave, before it is reported.
struct FileResult {
  CheckOutcome outcome;
  int last_line = 0;
  int status = exit_clean;
  std::string problem;
  std::optional<FormKind> form_kind = std::nullopt;
  std::vector<std::string> notices = {};
};

// Whether a form was read as one field because its lines end in line feeds alone: with no
// carriage return all of it is the first field.
bool read_as_one_field(const FormData& form, int lines) {
  return lines == 1 && form.fields[1].find('\n') != std::string::npos;
}

// What the user should know of a file that was read, and what to do about it. A file without
// data is checked as a blank form, whose messages alone would not say why.
constexpr std::string_view no_data_notice =
    "the file is empty (no byte before its end or its end-of-file mark), so it was checked as a blank form: "
    "check that it is the saved form";
std::string line_feeds_notice() {
  return "the file has no CR line ends (only line feeds), so it was read as one field; to check it as a form, "
         "convert its line ends first: sed 's/$/\\r/' FILE | " +
         std::string(program) + " -";
}

// The first field at fault after a number too large stopped the check: the first field k on
// which the checks, run on fields 1 to k alone, stop the same way. 0 when there is none.
int first_overflowing_field(BatchSession& session, const CheckContext& checked, int lines) {
  session.probe_form.fields.fill({});
  for (int k = 1; k <= lines; ++k) {
    if (session.form.fields[k].empty()) continue;  // the same fields as the probe before
    session.probe_form.fields[k] = session.form.fields[k];
    start_message_list(session.probe_messages);
    CheckContext probe{.form = session.probe_form,
                       .messages = session.probe_messages,
                       .tables = session.tables,
                       .form_kind = checked.form_kind,
                       .warning_level = checked.warning_level,
                       .today = checked.today};
    try {
      run_rules(probe);
    } catch (const Failure& f) {
      if (f.code == failure_code::overflow) return k;
    }
  }
  return 0;
}

// A numeric overflow in words, with the field at fault: its line, its name and its text.
std::string overflow_reason(BatchSession& session, const CheckContext& checked, int lines) {
  std::string reason = "a number is too large for the fixed-point type (numeric overflow, error code 6)";
  if (int k = first_overflowing_field(session, checked, lines); k > 0) {
    reason += " in field " + std::to_string(k);
    std::string name = field_name(checked.form_kind, k);
    if (!name.empty()) reason += " (" + name + ")";
    std::string_view text = session.form.fields[k];
    reason.append(": \"").append(text.substr(0, quoted_field_length)).append("\"");
    if (text.size() > quoted_field_length) reason += "...";
  }
  return reason + "; the check was not completed";
}

// Loads one file and runs on it the rule sequence of the data check.
FileResult check_file(NumberedChannels& files, BatchSession& session, const BatchOptions& options,
                      const std::string& today, const std::string& name) {
  int lines = 0;
  try {
    load_form_data(files, session.form, name, form_channel, lines);
    files.close(form_channel);
  } catch (const Failure& f) {
    files.close(form_channel);
    return {CheckOutcome::unreadable, 0, exit_incomplete, failure_reason(f)};
  }
  FileResult result{CheckOutcome::checked, 0, exit_clean, "", form_kind_for(lines)};
  if (lines == 0) result.notices.emplace_back(no_data_notice);
  if (read_as_one_field(session.form, lines)) result.notices.push_back(line_feeds_notice());
  start_message_list(session.messages);
  CheckContext ctx{.form = session.form,
                   .messages = session.messages,
                   .tables = session.tables,
                   .form_kind = *result.form_kind,
                   .warning_level = options.warning_level,
                   .today = today};
  try {
    run_rules(ctx);
    result.last_line = last_line_to_show(session.messages);
    if (has_error_line(session.messages, result.last_line)) result.status = exit_errors;
    return result;
  } catch (const Failure& f) {
    result.status = exit_incomplete;
    if (f.code == failure_code::message_list_full && session.messages.full()) {
      result.outcome = CheckOutcome::overflowed;
      result.last_line = message_capacity;
      result.problem = "the message list is full (" + std::to_string(message_capacity) +
                       " lines); checking may not have been completed";
    } else if (f.code == failure_code::overflow) {
      result.outcome = CheckOutcome::numeric_overflow;
      result.problem = overflow_reason(session, ctx, lines);
    } else {
      result.outcome = CheckOutcome::failed;
      result.problem = "the check failed: " + failure_reason(f) + "; the check was not completed";
    }
  } catch (const std::bad_alloc&) {
    result.status = exit_incomplete;
    result.outcome = CheckOutcome::failed;
    result.problem = "the check failed: " + failure_reason(Failure{failure_code::out_of_memory}) +
                     "; the check was not completed";
  }
  return result;
}

// The one-line count of files done, shown only on a terminal, only for several files, and not
// when the listing goes to the same terminal, where the two would share a line.
struct Progress {
  int total;
  bool wanted;
  bool visible = false;
};

// Writes the count of files done over the last one, after the listing so far.
void show_progress(StandardStreams& out, Progress& progress, int done) {
  if (!progress.wanted) return;
  out.flush_output();
  out.write_diagnostic("\r" + std::to_string(done) + " of " + std::to_string(progress.total) + " files checked\x1b[K");
  progress.visible = true;
}

// Takes the progress line off the terminal.
void erase_progress(StandardStreams& out, Progress& progress) {
  if (progress.visible) out.write_diagnostic("\r\x1b[K");
  progress.visible = false;
}

// Names the file and what there is to tell of it on standard error: why its check was not
// completed, or a notice. A field's text in it is shown as the listing shows fields.
void report_problem(StandardStreams& out, Progress& progress, const std::string& name, const std::string& problem) {
  out.flush_output();
  erase_progress(out, progress);
  out.write_diagnostic(std::string(program) + ": " + out.shown_name(name, false) + ": " +
                      out.shown_diagnostic_text(problem) + "\n");
}

// Whether a text is one or more digits.
bool all_digits(std::string_view text) {
  return !text.empty() && consists_of(text, "0123456789");
}

}  // namespace

const ReportFormat* find_report_format(std::string_view name) {
  for (const ReportFormat* format : report_formats)
    if (format->name == name) return format;
  return nullptr;
}

std::string report_format_names() {
  std::string names;
  for (const ReportFormat* format : report_formats) names += (names.empty() ? "" : "|") + std::string(format->name);
  return names;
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

namespace {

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

FileChannels batch_file_channels() {
  return FileChannels(environment_value, LetterCase::exact, InputKinds::streams);
}

int run_batch_check(NumberedChannels& files, StandardStreams& out, const BatchOptions& options) {
  auto session = std::make_unique<BatchSession>();
  fill_builtin_tables(session->tables);
  std::string today = options.today.empty() ? local_date_text() : options.today;
  const ReportFormat& format = *options.format;
  ReportRun run{static_cast<int>(options.files.size()), 0, options.warning_level, {}};
  Progress progress{run.file_count,
                    run.file_count > 1 && out.diagnostics_on_terminal() && !out.output_on_diagnostics_terminal()};
  int status = exit_clean;
  try {
    format.begin(out, run);
    std::string name;  // the file's name for the load, its room kept from file to file
    for (std::size_t i = 0; i < options.files.size(); ++i) {
      name = options.files[i];
      FileResult result = check_file(files, *session, options, today, name);
      format.file(out, run,
                  {name, result.outcome, session->messages, result.last_line, result.status, result.problem,
                   result.form_kind, result.notices});
      for (const std::string& notice : result.notices) report_problem(out, progress, name, notice);
      if (!result.problem.empty()) report_problem(out, progress, name, result.problem);
      status = std::max(status, result.status);
      show_progress(out, progress, static_cast<int>(i) + 1);
    }
    format.end(out, run);
    out.flush_output();
  } catch (const Failure& f) {
    // Standard output failed: nothing more can be reported there.
    erase_progress(out, progress);
    out.write_diagnostic(std::string(program) + ": write error: " + failure_reason(f) + "\n");
    return exit_incomplete;
  }
  erase_progress(out, progress);
  return status;
}

int bxq_check(NumberedChannels& files, StandardStreams& out, std::span<const std::string_view> arguments,
              std::string_view version) {
  BatchArguments parsed = parse_batch_arguments(arguments);
  try {
    switch (parsed.action) {
      case BatchAction::help:
        out.write_output(usage_text());
        out.flush_output();
        return exit_clean;
      case BatchAction::version:
        out.write_output(std::string(program) + " " + std::string(version) + "\n");
        out.flush_output();
        return exit_clean;
      case BatchAction::list_messages:
        out.write_output(message_table_markdown());
        out.flush_output();
        return exit_clean;
      case BatchAction::list_fields:
        out.write_output(field_table_markdown());
        out.flush_output();
        return exit_clean;
      case BatchAction::usage_error:
        out.write_diagnostic(std::string(program) + ": " + parsed.error + "\nusage: " + batch_synopsis +
                            "\nTry '" + std::string(program) + " --help' for more information.\n");
        return exit_usage;
      case BatchAction::check:
        break;
    }
  } catch (const Failure& f) {
    out.write_diagnostic(std::string(program) + ": write error: " + failure_reason(f) + "\n");
    return exit_incomplete;
  }
  return run_batch_check(files, out, parsed.options);
}
