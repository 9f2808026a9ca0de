#ifndef RULES_HOUR_BLOCKS_H
#define RULES_HOUR_BLOCKS_H
// The TOTAL A and TOTAL B hour blocks under the service-line grid, on both form kinds.

#include <span>

#include "rules/check_context.h"

// Reports a main form's hour blocks that are negative or not whole quarter hours; raises
// code 6 for a value too large to hold.
void check_hour_blocks(CheckContext& ctx);
// The same for a continuation form's hour blocks.
void check_continuation_hour_blocks(CheckContext& ctx);
// The messages of these checks, the same on both form kinds.
std::span<const MessageEntry> hour_block_messages();

#endif
