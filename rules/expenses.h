#ifndef RULES_EXPENSES_H
#define RULES_EXPENSES_H
// The non-travel expenses of the bill.

#include <span>

#include "rules/check_context.h"

// Warns when the non-travel expenses are $25 or more; raises code 6 for a value too large to hold.
void check_expenses(CheckContext& ctx);
// The messages of this check.
std::span<const MessageEntry> expense_messages();

#endif
