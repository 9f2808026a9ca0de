#ifndef BATCH_TEXT_REPORT_H
#define BATCH_TEXT_REPORT_H
// The batch checker's report for people: the message list as bxq shows it.

#include "batch/batch_report.h"

// Lines 1 to N, each ended by a line feed; with several files each list under a
// "==> FILE <==" line and the lists separated by an empty line. In a watch every list has
// that line, with the time of its check after it.
extern const ReportFormat text_report_format;

// The time of a check as the text reports show it (strftime): 12-22-2026 14:03:22.
inline constexpr const char* check_time_format = "%m-%d-%Y %H:%M:%S";

#endif
