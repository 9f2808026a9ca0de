#ifndef RULES_CASE_RATES_H
#define RULES_CASE_RATES_H
// What the A-rate and B-rate checks share: the rates the case types allow, and the messages
// both word alike, the rate named by its letter.

#include <string>
#include <string_view>

#include "formdata/case_types.h"
#include "formdata/fixed_point.h"
#include "rules/check_context.h"

// Whether some case type requires the rate, as its A rate (`&CaseType::a_rate`) or its B rate.
bool is_case_rate(Fixed rate, int CaseType::*which);

// The last line of a wrong rate that is nothing at all.
inline constexpr std::string_view short_form_line = "       (UNLESS THIS IS A SHORT FORM USED AS A CONTINUATION FORM)";

// Not one case code is checked, or more than one: the rate cannot be compared.
void append_rate_not_compared(CheckContext& ctx, std::string_view id, char letter);

// The case type's box is checked but the rate in `rate_field` is not `dollars`.
void append_case_rate_error(CheckContext& ctx, std::string_view id, char letter, int rate_field, const CaseType& type,
                            const std::string& rate_text, int dollars);

#endif
