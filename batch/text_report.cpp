#include "batch/text_report.h"

#include <span>

#include "files/standard_streams.h"
#include "formdata/message_list.h"
#include "platform/local_date.h"

namespace {

void text_file(StandardStreams& out, ReportRun& run, const FileReport& report) {
  // A file without messages is named on standard error alone.
  if (report.outcome != CheckOutcome::checked && report.outcome != CheckOutcome::overflowed) return;
  // A watch heads every list with its file and the time of its check, one list after another.
  if (run.file_count > 1 || run.checked_at) {
    if (run.files_reported > 0) out.write_output("\n");
    out.write_output("==> ");
    out.write_output(out.shown_name(report.name));
    out.write_output(" <==");
    if (run.checked_at) out.write_output(" " + local_time_text(*run.checked_at, check_time_format));
    out.write_output("\n");
  }
  if (report.last_line > 0)
    out.write_form_lines(std::span(report.messages.lines).subspan(1, static_cast<std::size_t>(report.last_line)));
  ++run.files_reported;
}

}  // namespace

const ReportFormat text_report_format{"text", text_file};
