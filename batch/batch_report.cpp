#include "batch/batch_report.h"

#include "batch/json_report.h"
#include "batch/text_report.h"

namespace {

const ReportFormat* const report_formats[] = {&text_report_format, &json_report_format};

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
