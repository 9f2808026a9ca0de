#ifndef FORMDATA_FIXED_POINT_H
#define FORMDATA_FIXED_POINT_H
// The fixed-point decimal of hours, rates, dollars and the warning level: a signed 64-bit
// count of ten-thousandths. Every operation that does not fit raises code 6.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure.h"

struct Fixed {
  std::int64_t ten_thousandths = 0;
  auto operator<=>(const Fixed&) const = default;
};

// A whole number as a fixed-point value, for constants of the rules (24 hours, a rate of 50);
// one that does not fit raises code 6 (and does not compile as a constant).
constexpr Fixed whole(std::int64_t n) {
  Fixed f;
  if (__builtin_mul_overflow(n, std::int64_t{10000}, &f.ten_thousandths)) throw Failure{failure_code::overflow};
  return f;
}

// Stores the number a field text begins with (as the text-to-number conversion reads it):
// its decimal digits times 10,000, rounded once to the nearest, halves away from zero, so
// 2.00005 stores as 2.0001 and 2.00001 as 2; raises code 6 when the magnitude does not fit
// (about 9.22E+14).
Fixed text_to_fixed(std::string_view text);
// Stores the sum of the numbers two texts begin with, added exactly and then rounded once.
Fixed text_sum_to_fixed(std::string_view first, std::string_view second);
// Stores a number written as the shortest decimal digits that name it, as above; raises
// code 6 also for a number that is not finite.
Fixed to_fixed(double value);

// Checked arithmetic; raises code 6 on overflow.
Fixed operator+(Fixed a, Fixed b);
Fixed operator-(Fixed a, Fixed b);
Fixed operator-(Fixed a);
Fixed operator*(std::int64_t n, Fixed a);

// Whether the truncating remainder of the value divided by 0.25 is 0.
bool is_quarter_hour(Fixed value);

// Number text of a message: a leading space or minus sign, no zero before the point,
// no trailing zeros, at most 15 significant digits.
std::string number_text(Fixed value);
// The value with every digit it has, a minus sign for negatives and no trailing zeros, as
// machines read numbers: 8, 8.5, 0.25, -1.5.
std::string decimal_text(Fixed value);
// Number text of a whole number (line numbers, counts): " 7", "-2"; exact.
std::string number_text(std::int64_t value);
// Number text of a single-precision value: at most 7 significant digits; with an exponent
// ("1E+07", "-1.5E-08") from 1E+07 up and where more than 7 places would follow the point.
std::string single_number_text(float value);
// The value in the pattern ##.##: two digit places before the point, two decimals, rounded.
std::string hours_pattern(Fixed value);

#endif
