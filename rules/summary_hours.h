#ifndef RULES_SUMMARY_HOURS_H
#define RULES_SUMMARY_HOURS_H
// The TOTAL A and TOTAL B hours of the bill summary: not negative, whole quarter hours.

#include <span>

#include "rules/check_context.h"

// Checks the TOTAL A hours of the bill summary; a value too large raises code 6.
void check_summary_a_hours(CheckContext& ctx);
// Its messages.
std::span<const MessageEntry> summary_a_hours_messages();
// Checks the TOTAL B hours of the bill summary; a value too large raises code 6.
void check_summary_b_hours(CheckContext& ctx);
// Its messages.
std::span<const MessageEntry> summary_b_hours_messages();

#endif
