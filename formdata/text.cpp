#include "formdata/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "formdata/number_scan.h"

namespace {

// The exact value of a radix form up to 64 bits; beyond, each further digit scales the
// nearest double, which reaches infinity long before a field ends.
double radix_value(const RadixDigits& r) {
  std::uint64_t exact = 0;
  double value = 0;
  bool wide = false;
  for_each_radix_digit(r, [&](int d) {
    std::uint64_t next;
    if (!wide && !__builtin_mul_overflow(exact, static_cast<unsigned>(r.radix), &next) &&
        !__builtin_add_overflow(next, static_cast<unsigned>(d), &next)) {
      exact = next;
      return;
    }
    if (!wide) value = static_cast<double>(exact);
    wide = true;
    value = value * r.radix + d;
  });
  return wide ? value : static_cast<double>(exact);
}

// Halfway points between doubles have at most 767 significant digits: the first 800 digits
// and a nonzero digit after them round as the whole number does.
constexpr std::int64_t kept_digits = 800;

// The nearest double to the decimal digits, rounded once.
double nearest_double(const DecimalDigits& d) {
  if (d.is_zero()) return d.negative ? -0.0 : 0.0;
  std::int64_t top = d.top();
  double magnitude;
  // Up to 15 digits and a power of ten up to 22 are both exact doubles, so that one
  // multiplication or division rounds the number once.
  constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::int64_t last_place = d.bottom();
  if (d.count() <= 15 && last_place >= -22 && last_place <= 22) {
    std::int64_t digits = 0;
    for (std::int64_t i = d.first; i <= d.last; ++i) digits = digits * 10 + d.digit(i);
    auto exact = static_cast<double>(digits);
    magnitude = last_place >= 0 ? exact * exact_powers[last_place] : exact / exact_powers[-last_place];
  } else if (top > 400) {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (top < -400) {
    magnitude = 0;
  } else {
    std::array<char, kept_digits + 32> text;
    char* out = text.data();
    std::int64_t n = d.count() < kept_digits ? d.count() : kept_digits;
    for (std::int64_t i = 0; i < n; ++i) *out++ = static_cast<char>('0' + d.digit(d.first + i));
    if (n < d.count()) {
      *out++ = '1';
      ++n;
    }
    *out++ = 'e';
    // The written digits as a whole number: the last of them stands at top - n + 1.
    out = std::to_chars(out, text.data() + text.size(), top - n + 1).ptr;
    auto [end, ec] = std::from_chars(text.data(), out, magnitude);
    if (ec == std::errc::result_out_of_range) magnitude = top > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return d.negative ? -magnitude : magnitude;
}

}  // namespace

double text_to_number_in_full(std::string_view text) {
  // The common field, up to 15 digits after any spaces with nothing after them that could
  // continue a number, is a whole number a double holds exactly.
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  std::size_t start = p;
  std::uint64_t whole_number = 0;
  while (p < text.size() && p - start < 15 && text[p] >= '0' && text[p] <= '9')
    whole_number = whole_number * 10 + static_cast<unsigned>(text[p++] - '0');
  if (p > start) {
    char next = p < text.size() ? text[p] : ' ';
    bool continues = (next >= '0' && next <= '9') || next == '.' || next == 'E' || next == 'e' || next == 'D' ||
                     next == 'd';
    if (!continues) return static_cast<double>(whole_number);
  }
  ScannedNumber n = scan_number(text);
  return n.is_radix ? radix_value(n.radix) : nearest_double(n.decimal);
}

bool is_checked(std::string_view text) { return !(text.empty() || text == " "); }

