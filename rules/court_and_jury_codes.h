#ifndef RULES_COURT_AND_JURY_CODES_H
#define RULES_COURT_AND_JURY_CODES_H
// The court code, looked up in the court-code table, and the jury code.

#include <span>

#include "rules/check_context.h"

// Sets the court-code position (0 when the code is not in the table) and reports a court code
// that is not in the table and a jury code other than "J", a single space or empty.
void check_court_and_jury_codes(CheckContext& ctx);
// The messages of these checks.
std::span<const MessageEntry> court_and_jury_code_messages();

#endif
