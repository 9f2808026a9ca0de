#ifndef RULES_B_RATE_H
#define RULES_B_RATE_H
// The B rate: $50, $35 or $25, and the one that goes with the case type and, for OTHER
// CRIMINAL, the court.

#include <span>

#include "rules/check_context.h"

// Checks the B rate against the allowed rates and, with exactly one case code, against the
// case type and court; reads the court-code position and the case-code count. A rate too
// large raises code 6.
void check_b_rate(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> b_rate_messages();

#endif
