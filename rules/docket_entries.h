#ifndef RULES_DOCKET_ENTRIES_H
#define RULES_DOCKET_ENTRIES_H
// The docket-entry boxes: the standing warning, one box of the two, and the bill thresholds
// above which docket entries must be attached.

#include <span>

#include "rules/check_context.h"

// Appends the standing warning, then checks the two docket boxes and the thresholds of the
// case type and court class against the unrounded total bill.
void check_docket_entries(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> docket_entry_messages();

#endif
