#include "checker/batch_report.h"

#include "formdata/message_list.h"
#include "platform/batch_platform.h"

namespace {

void text_begin(BatchPlatform&, ReportRun&) {}

void text_file(BatchPlatform& io, ReportRun& run, const FileReport& report) {
  // A file without messages is named on standard error alone.
  if (report.outcome != CheckOutcome::checked && report.outcome != CheckOutcome::overflowed) return;
  if (run.file_count > 1) {
    if (run.files_reported > 0) io.write_output("\n");
    io.write_output("==> ");
    io.write_output(io.shown_name(report.name, true));
    io.write_output(" <==\n");
  }
  for (int k = 1; k <= report.last_line; ++k) {
    io.write_form_text(report.messages.lines[k]);
    io.write_output("\n");
  }
  ++run.files_reported;
}

void text_end(BatchPlatform&, ReportRun&) {}

}  // namespace

const ReportFormat text_report_format{"text", text_begin, text_file, text_end};
