#ifndef RULES_ADDITIONAL_HOURS_H
#define RULES_ADDITIONAL_HOURS_H
// The additional A and B hours and the CONTINUATION SHEET box that must agree with them.

#include <span>

#include "rules/check_context.h"

// Checks the additional hours (not negative, whole quarter hours), then that the CONTINUATION
// SHEET box is checked exactly when there are additional hours; a value too large raises code 6.
void check_additional_hours(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> additional_hours_messages();

#endif
