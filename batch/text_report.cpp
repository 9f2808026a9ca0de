#include "batch/text_report.h"

#include <span>

#include "devices/standard_streams.h"
#include "formdata/message_list.h"

namespace {

void text_file(StandardStreams& out, ReportRun& run, const FileReport& report) {
  // A file without messages is named on standard error alone.
  if (report.outcome != CheckOutcome::checked && report.outcome != CheckOutcome::overflowed) return;
  if (run.file_count > 1) {
    if (run.files_reported > 0) out.write_output("\n");
    out.write_output("==> ");
    out.write_output(out.shown_name(report.name));
    out.write_output(" <==\n");
  }
  if (report.last_line > 0)
    out.write_form_lines(std::span(report.messages.lines).subspan(1, static_cast<std::size_t>(report.last_line)));
  ++run.files_reported;
}

}  // namespace

const ReportFormat text_report_format{"text", text_file};
