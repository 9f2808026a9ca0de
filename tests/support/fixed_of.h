#ifndef TESTS_SUPPORT_FIXED_OF_H
#define TESTS_SUPPORT_FIXED_OF_H
// Fixed-point values as tests write them: a decimal of at most four places, 7.5 or -0.25.

#include <cmath>

#include "formdata/fixed_point.h"

// The value times 10,000, rounded to the nearest count.
inline Fixed fixed_of(double value) { return Fixed{std::llround(value * 10000)}; }

#endif
