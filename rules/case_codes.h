#ifndef RULES_CASE_CODES_H
#define RULES_CASE_CODES_H
// The five case-code boxes, of which exactly one must be checked.

#include <span>

#include "rules/check_context.h"

// Counts the checked case-code boxes into the case-code count and reports none or several.
void check_case_codes(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> case_code_messages();

#endif
