#include "rules/date_parts.h"

#include <cstdint>

#include "formdata/text.h"

namespace {

constexpr std::string_view digit_set = "0123456789 ";

int digit_class(std::string_view text) { return consists_of(text, digit_set) ? part_valid : part_invalid; }

bool empty_or_one_space(std::string_view text) { return text.empty() || text == " "; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_in_radix(char c, int radix) {
  int v = radix;
  if (is_digit(c)) v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < radix ? v : -1;
}

// The leading digits of a text in a radix, as a whole number modulo 4.
int remainder_of_4(std::string_view digits, int radix) {
  int r = 0;
  for (char c : digits) {
    int d = digit_in_radix(c, radix);
    if (d < 0) break;
    r = (r * radix + d) % 4;
  }
  return r;
}

// An exponent's digits, held short of any length a text could make up for.
std::int64_t exponent_value(std::string_view digits) {
  constexpr std::int64_t beyond_any_text = 1'000'000'000'000'000;
  std::int64_t e = 0;
  for (char c : digits) e = e < beyond_any_text ? e * 10 + (c - '0') : e;
  return e;
}

// Whether the number a year text begins with, read as text_to_number reads it, is a whole
// multiple of 4. Decided on the digits as typed, not through a floating-point value, so
// that a year of any length, with a fraction or an exponent, is judged exactly.
bool divisible_by_4(std::string_view text) {
  std::size_t p = text.find_first_not_of(" \t\n");
  if (p == std::string_view::npos) return true;  // no number reads as 0
  text.remove_prefix(p);
  if (text[0] == '&') {
    if (text.size() < 2) return true;
    switch (text[1]) {
      case 'H': case 'h': return remainder_of_4(text.substr(2), 16) == 0;
      case 'O': case 'o': case 'Q': case 'q': return remainder_of_4(text.substr(2), 8) == 0;
      case 'B': case 'b': return remainder_of_4(text.substr(2), 2) == 0;
      default: return remainder_of_4(text.substr(1), 8) == 0;
    }
  }

  // The value is ±(mantissa digits) × 10^scale; the sign does not change divisibility.
  p = 0;
  if (text[p] == '+' || text[p] == '-') ++p;
  std::string mantissa;
  std::int64_t scale = 0;
  bool point = false;
  for (; p < text.size(); ++p) {
    if (is_digit(text[p])) {
      mantissa += text[p];
      if (point) --scale;
    } else if (text[p] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (mantissa.empty()) return true;  // no digit reads as 0
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
    std::size_t q = p + 1;
    bool negative = q < text.size() && text[q] == '-';
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
    std::size_t first = q;
    while (q < text.size() && is_digit(text[q])) ++q;
    std::int64_t e = exponent_value(text.substr(first, q - first));
    scale += negative ? -e : e;
  }

  // Trailing zeros of the mantissa move into the scale.
  std::size_t last = mantissa.find_last_not_of('0');
  if (last == std::string::npos) return true;  // zero
  scale += static_cast<std::int64_t>(mantissa.size() - 1 - last);
  mantissa.resize(last + 1);
  // Now the mantissa ends in a digit other than 0: a negative scale leaves a fraction, and
  // 100 is a multiple of 4.
  if (scale < 0) return false;
  if (scale >= 2) return true;
  if (scale == 1) return (mantissa.back() - '0') % 2 == 0;
  return remainder_of_4(mantissa, 10) == 0;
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
