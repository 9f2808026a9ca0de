#ifndef RULES_CASE_RATES_H
#define RULES_CASE_RATES_H
// What the A-rate and B-rate checks share: the rates the case types allow.

#include "formdata/case_types.h"
#include "formdata/fixed_point.h"

// Whether some case type requires the rate, as its A rate (`&CaseType::a_rate`) or its B rate.
bool is_case_rate(Fixed rate, int CaseType::*which);

#endif
