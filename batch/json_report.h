#ifndef BATCH_JSON_REPORT_H
#define BATCH_JSON_REPORT_H
// The batch checker's report for programs: one JSON object per file, each on a line of its
// own (JSON Lines), with the file's status and its messages, each message with its identifier,
// severity, recorded fields, grid line and lines of text.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_report.h"
#include "formdata/fixed_point.h"

// Bytes as a quoted JSON string. Well-formed UTF-8 stands as it is; every other byte is read
// as code page 437, as the forms program wrote it; control characters are escaped.
std::string json_string(std::string_view bytes);
// One file's report as a JSON object on one line, ended by a line feed; with the time of
// the check (`checked_at`, RFC 3339 local time) for a check of a watch.
std::string json_file_report(const FileReport& report, Fixed warning_level,
                             std::optional<std::time_t> checked_at = std::nullopt);

// Writes json_file_report for every file named, checked or not.
extern const ReportFormat json_report_format;

#endif
