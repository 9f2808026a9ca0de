#ifndef RULES_HOURS_FAULTS_H
#define RULES_HOURS_FAULTS_H
// The two tests every hours value of the form must pass, judged on the value as stored to
// four decimals: not below 0, and in whole quarter hours.

#include "formdata/fixed_point.h"

struct HoursFaults {
  bool negative;
  bool not_quarter_hour;
};

// Both tests are made, so a value can fail both; the negative one comes first in messages.
inline HoursFaults hours_faults(Fixed hours) { return {hours < Fixed{}, !is_quarter_hour(hours)}; }

#endif
