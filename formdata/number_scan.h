#ifndef FORMDATA_NUMBER_SCAN_H
#define FORMDATA_NUMBER_SCAN_H
// The number a field text begins with, as the digits that write it, without converting them:
// the floating-point reading and the fixed-point store both round these digits once, each to
// its own precision, and neither depends on the locale.

#include <cstdint>
#include <string_view>

// The significant digits of a decimal number, as views into the text, and where they stand.
// Leading and trailing zeros are not significant; a number without any has no digits.
struct DecimalDigits {
  bool negative = false;
  std::string_view whole;     // digits written before the point
  std::string_view fraction;  // digits written after the point
  // Index into whole followed by fraction of the first and the last significant digit.
  std::int64_t first = 0, last = -1;
  // The power of ten of the digit at index 0; the digit at index i stands at place - i.
  std::int64_t place = 0;

  bool is_zero() const { return last < first; }
  std::int64_t count() const { return last - first + 1; }
  // The power of ten of the most significant digit; meaningless for zero.
  std::int64_t top() const { return place - first; }
  std::int64_t bottom() const { return place - last; }
  // The digit at index i, 0 to 9.
  int digit(std::int64_t i) const {
    auto w = static_cast<std::int64_t>(whole.size());
    return (i < w ? whole[static_cast<std::size_t>(i)] : fraction[static_cast<std::size_t>(i - w)]) - '0';
  }
  // The digit standing at the power of ten p; 0 outside the significant digits.
  int digit_at(std::int64_t p) const {
    std::int64_t i = place - p;
    return i < first || i > last ? 0 : digit(i);
  }
};

// The ampersand forms: an unsigned whole number in radix 16, 8 or 2.
struct RadixDigits {
  int radix = 0;
  std::string_view digits;  // the digits of the radix, leading zeros included
};

struct ScannedNumber {
  bool is_radix = false;
  DecimalDigits decimal;
  RadixDigits radix;
};

// Skips leading spaces, tabs and line feeds; reads an ampersand radix form (&H hex, &O/&Q or
// &digits octal, &B binary) or a signed decimal with at most one point and an exponent
// letter E or D; stops at the first character that cannot continue the number. A text
// without a digit scans as zero.
ScannedNumber scan_number(std::string_view text);

// Each radix digit in turn, with its value.
template <class Visit>
void for_each_radix_digit(const RadixDigits& r, Visit visit) {
  for (char c : r.digits) visit(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}

#endif
