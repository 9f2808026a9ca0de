#include "rules/date_parts.h"

#include "formdata/number_scan.h"
#include "formdata/text.h"

namespace {

constexpr CharSet digit_set = "0123456789 ";

int digit_class(std::string_view text) { return consists_of(text, digit_set) ? part_valid : part_invalid; }

bool empty_or_one_space(std::string_view text) { return text.empty() || text == " "; }

// Whether the number a year text begins with, read as text_to_number reads it, is a whole
// multiple of 4. Decided on the digits as typed, not through a floating-point value, so
// that a year of any length, with a fraction or an exponent, is judged exactly.
bool divisible_by_4(std::string_view text) {
  ScannedNumber n = scan_number(text);
  if (n.is_radix) {
    int r = 0;
    for_each_radix_digit(n.radix, [&](int d) { r = (r * n.radix.radix + d) % 4; });
    return r == 0;
  }
  // The value is ±(significant digits) × 10^bottom, the last digit not 0; the sign does not
  // change divisibility.
  const DecimalDigits& d = n.decimal;
  if (d.is_zero()) return true;
  if (d.bottom() < 0) return false;  // a fraction is left
  if (d.bottom() >= 2) return true;  // 100 is a multiple of 4
  if (d.bottom() == 1) return d.digit(d.last) % 2 == 0;
  return (d.digit_at(1) * 10 + d.digit_at(0)) % 4 == 0;
}

}  // namespace

DatePartClasses classify_date_parts(std::string_view month, std::string_view day, std::string_view year) {
  double m = text_to_number(month);
  double d = text_to_number(day);
  DatePartClasses c{};

  // Each later test overrides the earlier ones.
  c.month = digit_class(month);
  if (m < 1 || m > 12) c.month = part_invalid;
  // Any number of spaces leaves a month blank.
  if (consists_of(month, " ")) c.month = part_blank;

  // A year has no range: any digit text is a year.
  c.year = digit_class(year);
  if (empty_or_one_space(year)) c.year = part_blank;

  // The month and year values count whatever their own classes are.
  c.day = digit_class(day);
  if (d < 1 || d > 31) c.day = part_invalid;
  if (m == 4 || m == 6 || m == 9 || m == 11) {
    if (d > 30) c.day = part_invalid;
  } else if (m == 2) {
    // Every year divisible by 4 is a leap year, centuries included.
    double limit = divisible_by_4(year) ? 29 : 28;
    if (d > limit) c.day = part_invalid;
  }
  if (empty_or_one_space(day)) c.day = part_blank;
  return c;
}
