#ifndef RULES_A_RATE_H
#define RULES_A_RATE_H
// The A rate: $50 or $35, and the one that goes with the checked case type.

#include <span>

#include "rules/check_context.h"

// Checks the A rate against the allowed rates and, with exactly one case code, against the
// case type; a rate too large raises code 6.
void check_a_rate(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> a_rate_messages();

#endif
