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

// Whether the text is nothing but up to 14 digits, then optionally a point and up to four
// decimals: the shape nearly every hours, rate and dollar field has. Such a text stores
// exactly, as `count` ten-thousandths.
inline bool read_short_decimal(std::string_view text, std::int64_t& count) {
  const char* p = text.data();
  const char* end = p + text.size();
  std::uint64_t n = 0;  // more than 14 digits may wrap; they go the long way
  for (; p != end; ++p) {
    unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (d > 9) break;
    n = n * 10 + d;
  }
  if (p - text.data() > 14) return false;
  std::size_t decimals = 0;
  if (p != end) {
    if (*p != '.') return false;
    ++p;
    decimals = static_cast<std::size_t>(end - p);
    if (decimals > 4) return false;
    for (; p != end; ++p) {
      unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
      if (d > 9) return false;
      n = n * 10 + d;
    }
  }
  static constexpr std::uint64_t scale_of_decimals[] = {10000, 1000, 100, 10, 1};
  count = static_cast<std::int64_t>(n * scale_of_decimals[decimals]);  // below 10^18
  return true;
}

// Stores any text as text_to_fixed does; text_to_fixed takes the short decimals itself.
Fixed text_to_fixed_in_full(std::string_view text);
Fixed text_sum_to_fixed_in_full(std::string_view first, std::string_view second);

// Stores the number a field text begins with (as the text-to-number conversion reads it):
// its decimal digits times 10,000, rounded once to the nearest, halves away from zero, so
// 2.00005 stores as 2.0001 and 2.00001 as 2; raises code 6 when the magnitude does not fit
// (about 9.22E+14).
inline Fixed text_to_fixed(std::string_view text) {
  Fixed f;
  return read_short_decimal(text, f.ten_thousandths) ? f : text_to_fixed_in_full(text);
}
// Stores the sum of the numbers two texts begin with, added exactly and then rounded once.
inline Fixed text_sum_to_fixed(std::string_view first, std::string_view second) {
  // Two short decimals are exact and below 10^18 each: their sum is stored as it is.
  std::int64_t a, b;
  if (read_short_decimal(first, a) && read_short_decimal(second, b)) return Fixed{a + b};
  return text_sum_to_fixed_in_full(first, second);
}

// Raises code 6, for a result that does not fit.
[[noreturn]] void raise_fixed_overflow();

// Checked arithmetic; raises code 6 on overflow.
inline Fixed operator+(Fixed a, Fixed b) {
  Fixed r;
  if (__builtin_add_overflow(a.ten_thousandths, b.ten_thousandths, &r.ten_thousandths)) raise_fixed_overflow();
  return r;
}
inline Fixed operator-(Fixed a, Fixed b) {
  Fixed r;
  if (__builtin_sub_overflow(a.ten_thousandths, b.ten_thousandths, &r.ten_thousandths)) raise_fixed_overflow();
  return r;
}
inline Fixed operator-(Fixed a) { return Fixed{} - a; }
inline Fixed operator*(std::int64_t n, Fixed a) {
  Fixed r;
  if (__builtin_mul_overflow(n, a.ten_thousandths, &r.ten_thousandths)) raise_fixed_overflow();
  return r;
}

// Whether the truncating remainder of the value divided by 0.25 is 0.
inline bool is_quarter_hour(Fixed value) { return value.ten_thousandths % 2500 == 0; }

// Number text of a message: a leading space or minus sign, no zero before the point,
// no trailing zeros, at most 15 significant digits.
std::string number_text(Fixed value);
// The value with every digit it has, a minus sign for negatives and no trailing zeros, as
// machines read numbers: 8, 8.5, 0.25, -1.5.
std::string decimal_text(Fixed value);
// Number text of a whole number (line numbers, counts): " 7", "-2"; exact.
std::string number_text(std::int64_t value);
// The value in the pattern ##.##: two digit places before the point, two decimals, rounded.
std::string hours_pattern(Fixed value);

#endif
