#ifndef FORMDATA_FIXED_POINT_H
#define FORMDATA_FIXED_POINT_H
// The fixed-point decimal of hours, rates, dollars and the warning level: a signed 64-bit
// count of ten-thousandths. Every operation that does not fit raises code 6.

#include <compare>
#include <cstdint>
#include <string>

struct Fixed {
  std::int64_t ten_thousandths = 0;
  auto operator<=>(const Fixed&) const = default;
};

constexpr Fixed whole(std::int64_t n) { return Fixed{n * 10000}; }

// Stores a number: times 10,000, rounded to the nearest; raises code 6 when it does not fit.
Fixed to_fixed(double value);
// The value as a floating-point number.
double to_double(Fixed value);

// Checked arithmetic; raises code 6 on overflow.
Fixed operator+(Fixed a, Fixed b);
Fixed operator-(Fixed a, Fixed b);
Fixed operator*(std::int64_t n, Fixed a);

// Whether the truncating remainder of the value divided by 0.25 is 0.
bool is_quarter_hour(Fixed value);

// Number text of a message: a leading space or minus sign, no zero before the point,
// no trailing zeros, at most 15 significant digits.
std::string number_text(Fixed value);
// Number text of a whole number (line numbers, day numbers): " 7", "-2".
std::string number_text(std::int64_t value);
// The value in the pattern ##.##: two digit places before the point, two decimals, rounded.
std::string hours_pattern(Fixed value);

#endif
