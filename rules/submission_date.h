#ifndef RULES_SUBMISSION_DATE_H
#define RULES_SUBMISSION_DATE_H
// The standing warning that shows the form's submission date beside today's date.

#include <span>

#include "rules/check_context.h"

// Appends the submission-date warning with today's date from the context (MM-DD-YYYY); a
// month outside 1 to 12 raises code 9.
void check_submission_date(CheckContext& ctx);
// The messages of this check.
std::span<const MessageEntry> submission_date_messages();

#endif
