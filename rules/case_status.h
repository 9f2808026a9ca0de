#ifndef RULES_CASE_STATUS_H
#define RULES_CASE_STATUS_H
// The four case-status boxes, of which exactly one must be checked.

#include <span>

#include "rules/check_context.h"

// Reports no checked case-status box, or lists the boxes when more than one is checked.
void check_case_status(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> case_status_messages();

#endif
