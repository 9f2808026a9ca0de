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

// Adds bytes to `out` as a quoted JSON string. Well-formed UTF-8 stands as it is; every other
// byte is read as code page 437, as the forms program wrote it; the controls of C0 and C1 and
// DEL are escaped.
void append_json_string(std::string& out, std::string_view bytes);
// Adds one file's report to `out`: a JSON object on one line, ended by a line feed; with the
// time of the check (`checked_at`, RFC 3339 local time) for a check of a watch.
void append_json_file_report(std::string& out, const FileReport& report, Fixed warning_level,
                             std::optional<std::time_t> checked_at = std::nullopt);

// Writes the report of every file named, checked or not.
extern const ReportFormat json_report_format;

#endif
