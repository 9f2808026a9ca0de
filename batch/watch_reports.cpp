#include "batch/watch_reports.h"

#include <span>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "batch/batch_run.h"
#include "batch/text_report.h"
#include "batch/watch_page.h"
#include "files/report_screen.h"
#include "files/standard_streams.h"
#include "formdata/message_list.h"
#include "platform/cp437.h"
#include "platform/local_date.h"
#include "platform/quoted_text.h"

namespace {

constexpr std::string_view watching_note = "watching, Ctrl-C ends";

// Each report after the last one, as a run without a watch writes it.
class StreamReports : public WatchReports {
 public:
  StreamReports(StandardStreams& out, const BatchOptions& options)
      : out_(out), format_(*options.format), run_{static_cast<int>(options.files.size()), 0, options.warning_level, {}, std::nullopt} {}

  void report(std::size_t, const FileReport& report, std::time_t when) override {
    run_.checked_at = when;
    format_.file(out_, run_, report);
    out_.flush_output();  // a reader that follows the output sees each check as it is made
    for (const std::string& notice : report.notices) diagnose(report.name, notice);
    if (!report.problem.empty()) diagnose(report.name, report.problem);
  }

  void notice(std::string_view text) override { out_.write_diagnostic(std::string(text) + "\n"); }

 private:
  void diagnose(const std::string& name, const std::string& text) {
    out_.write_diagnostic(file_diagnostic(escaped_controls(name), out_.shown_diagnostic_text(text)));
  }

  StandardStreams& out_;
  const ReportFormat& format_;
  ReportRun run_;
};

// The latest report of every file on the terminal's screen, redrawn at each check.
class ScreenReports : public WatchReports {
 public:
  ScreenReports(StandardStreams& out, const BatchOptions& options)
      : out_(out), screen_(out.output_descriptor()), sections_(options.files.size()) {}

  void report(std::size_t file, const FileReport& report, std::time_t when) override {
    std::vector<std::string>& lines = sections_[file];
    lines.clear();
    std::string name = out_.shown_name(report.name);
    if (sections_.size() > 1) lines.push_back("==> " + name + " <==");
    bool has_messages = report.outcome == CheckOutcome::checked || report.outcome == CheckOutcome::overflowed;
    if (has_messages)
      for (const std::string& line : std::span(report.messages.lines).subspan(1, static_cast<std::size_t>(report.last_line)))
        lines.push_back(terminal_safe_text(line));
    // The problems are part of the report on the screen; standard error is only written
    // where it is not this same terminal.
    bool own_terminal = out_.output_on_diagnostics_terminal();
    for (const std::string* text : problems_of(report)) {
      lines.push_back(file_diagnostic(name, terminal_safe_text(*text)));
      lines.back().pop_back();  // its line feed: the page ends each line
      if (!own_terminal)
        out_.write_diagnostic(file_diagnostic(escaped_controls(report.name), out_.shown_diagnostic_text(*text)));
    }
    heading_ = name + ", checked " + local_time_text(when, "%H:%M:%S") + "; " + std::string(watching_note);
    redraw();
  }

  void notice(std::string_view text) override {
    notices_.emplace_back(text);  // its file names quoted with their controls escaped
    if (!out_.output_on_diagnostics_terminal()) out_.write_diagnostic(std::string(text) + "\n");
    if (!heading_.empty()) redraw();
  }

 private:
  static std::vector<const std::string*> problems_of(const FileReport& report) {
    std::vector<const std::string*> texts;
    for (const std::string& notice : report.notices) texts.push_back(&notice);
    if (!report.problem.empty()) texts.push_back(&report.problem);
    return texts;
  }

  void redraw() {
    std::vector<std::string> lines{heading_};
    lines.insert(lines.end(), notices_.begin(), notices_.end());
    bool first = true;
    for (const std::vector<std::string>& section : sections_) {
      if (section.empty()) continue;
      if (!first) lines.emplace_back();
      first = false;
      lines.insert(lines.end(), section.begin(), section.end());
    }
    screen_.show(watch_page(lines, screen_.window_size()));
  }

  StandardStreams& out_;
  ReportScreen screen_;
  std::vector<std::vector<std::string>> sections_;  // each file's latest report, in lines
  std::vector<std::string> notices_;
  std::string heading_;
};

}  // namespace

std::unique_ptr<WatchReports> watch_reports(StandardStreams& out, const BatchOptions& options) {
  if (out.output_on_terminal() && options.format == &text_report_format)
    return std::make_unique<ScreenReports>(out, options);
  return std::make_unique<StreamReports>(out, options);
}
