#ifndef RULES_SERVICE_GRID_H
#define RULES_SERVICE_GRID_H
// The service-line grid: every line's hour cells, date of service, waiting time and day totals.

#include <span>

#include "rules/check_context.h"

// Checks every line of the grid of the context's form kind (16 lines on a main form, 44 on a
// continuation form) against 24-hour days, quarter hours, the waiting limit and the warning
// level; raises code 6 for a cell too large to hold.
void check_service_grid(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> service_grid_messages();

#endif
