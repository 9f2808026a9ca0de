#include "batch/batch_run.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "batch/form_notices.h"
#include "files/file_channels.h"
#include "files/standard_streams.h"
#include "formdata/builtin_tables.h"
#include "formdata/field_map.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "formdata/text.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/local_date.h"
#include "platform/numbered_channels.h"
#include "platform/quoted_text.h"
#include "rules/check_context.h"
#include "rules/rule_sequence.h"

namespace {

// A field's text in a report is cut to this many characters.
constexpr std::size_t quoted_field_length = 40;

// The form and the message list with which the probe looks for the field at fault after a
// number too large stopped a check.
struct Probe {
  FormData form;
  MessageList messages;
};

// The state one run reuses from file to file; the probe's is made the first time it is needed.
struct BatchSession {
  BuiltinTables tables;
  FormData form;
  MessageList messages;
  std::unique_ptr<Probe> probe;
};

// Whether an ERROR message begins on the lines shown.
bool has_error_message(const MessageList& list, int last_line) {
  return std::ranges::any_of(list.records, [last_line](const MessageRecord& record) {
    return record.first_line <= last_line && record.entry->severity == Severity::error;
  });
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

// The first field at fault after a number too large stopped the check: the first field k on
// which the checks, run on fields 1 to k alone, stop the same way. 0 when there is none.
int first_overflowing_field(BatchSession& session, const CheckContext& checked, int lines) {
  if (!session.probe) session.probe = std::make_unique<Probe>();
  Probe& probing = *session.probe;
  probing.form.fields.fill({});
  for (int k = 1; k <= lines; ++k) {
    if (session.form.fields[k].empty()) continue;  // the same fields as the probe before
    probing.form.fields[k] = session.form.fields[k];
    start_message_list(probing.messages);
    CheckContext probe{.form = probing.form,
                       .messages = probing.messages,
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
  result.notices = form_notices(session.form, lines);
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
    if (has_error_message(session.messages, result.last_line)) result.status = exit_errors;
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
  out.write_diagnostic(file_diagnostic(escaped_controls(name), out.shown_diagnostic_text(problem)));
}

}  // namespace

struct FileChecker::State {
  // The session is made by its members' own constructors, with nothing zeroed before: it is
  // large, and a run over one form would spend much of its time on it.
  State(const BatchOptions& checked, std::string date) : options(checked), today(std::move(date)) {}
  const BatchOptions& options;
  std::string today;
  BatchSession session;
  FileResult last{CheckOutcome::unreadable, 0, exit_clean, ""};
};

FileChecker::FileChecker(const BatchOptions& options)
    : state_(new State(options, options.today.empty() ? local_date_text() : options.today)) {
  fill_builtin_tables(state_->session.tables);
}

FileChecker::~FileChecker() = default;

FileReport FileChecker::check(NumberedChannels& files, const std::string& name) {
  State& s = *state_;
  s.last = check_file(files, s.session, s.options, s.today, name);
  return {name, s.last.outcome, s.session.messages, s.last.last_line, s.last.status, s.last.problem,
          s.last.form_kind, s.last.notices};
}

std::string file_diagnostic(std::string_view shown_name, std::string_view shown_text) {
  return std::string(batch_program).append(": ").append(shown_name).append(": ").append(shown_text).append("\n");
}

std::string failure_reason(const Failure& f) {
  if (f.os_error != 0) return system_error_text(f.os_error);
  if (f.code == failure_code::path_file_access_error) return "not a regular file or a pipe";
  std::string text(error_text(f.code));
  std::size_t start = text.find_first_not_of(": ");
  text = start == std::string::npos ? std::string() : text.substr(start);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text + " (error code " + std::to_string(f.code) + ")";
}

FileChannels batch_file_channels() {
  return FileChannels(LetterCase::exact, InputKinds::streams);
}

int run_batch_check(NumberedChannels& files, StandardStreams& out, const BatchOptions& options) {
  FileChecker checker(options);
  const ReportFormat& format = *options.format;
  ReportRun run{static_cast<int>(options.files.size()), 0, options.warning_level, {}, std::nullopt};
  Progress progress{run.file_count,
                    run.file_count > 1 && out.diagnostics_on_terminal() && !out.output_on_diagnostics_terminal()};
  int status = exit_clean;
  try {
    std::string name;  // the file's name for the load, its room kept from file to file
    for (std::size_t i = 0; i < options.files.size(); ++i) {
      name = options.files[i];
      FileReport report = checker.check(files, name);
      format.file(out, run, report);
      for (const std::string& notice : report.notices) report_problem(out, progress, name, notice);
      if (!report.problem.empty()) report_problem(out, progress, name, report.problem);
      status = std::max(status, report.status);
      show_progress(out, progress, static_cast<int>(i) + 1);
    }
    out.flush_output();
  } catch (const Failure& f) {
    // Standard output failed: nothing more can be reported there.
    erase_progress(out, progress);
    out.write_diagnostic(std::string(batch_program) + ": write error: " + failure_reason(f) + "\n");
    return exit_incomplete;
  }
  erase_progress(out, progress);
  return status;
}
