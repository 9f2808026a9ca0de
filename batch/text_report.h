#ifndef BATCH_TEXT_REPORT_H
#define BATCH_TEXT_REPORT_H
// The batch checker's report for people: the message list as bxq shows it.

#include "batch/batch_report.h"

// Lines 1 to N, each ended by a line feed; with several files each list under a
// "==> FILE <==" line and the lists separated by an empty line.
extern const ReportFormat text_report_format;

#endif
