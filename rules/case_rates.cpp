#include "rules/case_rates.h"

bool is_case_rate(Fixed rate, int CaseType::*which) {
  for (const CaseType& type : case_types)
    if (rate == whole(type.*which)) return true;
  return false;
}
