#ifndef RULES_ASSIGNMENT_DATES_H
#define RULES_ASSIGNMENT_DATES_H
// The first and second assignment dates, on both form kinds.

#include <span>

#include "rules/check_context.h"

// Reports every wrong or missing part of the first assignment date, and of the second one
// unless it is left entirely blank.
void check_assignment_dates(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> assignment_date_messages();

#endif
