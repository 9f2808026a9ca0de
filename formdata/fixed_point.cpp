#include "formdata/fixed_point.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

#include "formdata/number_scan.h"
#include "platform/failure.h"

namespace {

[[noreturn]] void overflow() { throw Failure{failure_code::overflow}; }

constexpr int max_significant_digits = 15;
constexpr std::uint64_t most_negative_magnitude = std::uint64_t{1} << 63;
// A stored count has at most 19 digits; from this power of ten up nothing fits.
constexpr std::int64_t first_place_too_large = 19;

// Rounds a text of decimal digits to `keep` digits, half up; returns the carry.
bool round_digits(std::string& digits, std::size_t keep) {
  bool up = digits[keep] >= '5';
  digits.resize(keep);
  for (std::size_t i = keep; up && i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      up = false;
    }
  }
  return up;
}

// The magnitude as unsigned, so that the most negative value has one too.
std::uint64_t magnitude_of(std::int64_t raw) {
  return raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
}

// The whole digits of a value's magnitude ("0" below 1), and its four decimals.
struct StoredDigits {
  std::string whole_part;
  std::string fraction;
};

StoredDigits digits_of(Fixed value) {
  std::uint64_t magnitude = magnitude_of(value.ten_thousandths);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  return {std::to_string(magnitude / 10000), fraction};
}

std::int64_t signed_count(bool negative, std::uint64_t magnitude) {
  if (negative) {
    if (magnitude > most_negative_magnitude) overflow();
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude >= most_negative_magnitude) overflow();
  return static_cast<std::int64_t>(magnitude);
}

constexpr std::uint64_t power_of_ten(std::int64_t p) {
  std::uint64_t r = 1;
  for (; p > 0; --p) r *= 10;
  return r;
}

// The digits of a stored count, one power of ten at a time: 0 to 18 fit, any other nonzero
// digit does not.
void add_digit(std::uint64_t& count, int digit, std::int64_t place) {
  if (digit == 0) return;
  if (place >= first_place_too_large ||
      __builtin_add_overflow(count, static_cast<std::uint64_t>(digit) * power_of_ten(place), &count))
    overflow();
}

// A term of a sum, in ten-thousandths: the digits of a decimal number moved four places up,
// or a lone 1 at `top` that stands in for a number too small to matter but by its sign.
struct Term {
  bool negative = false;
  const DecimalDigits* digits = nullptr;
  std::int64_t top = 0, bottom = 0;

  static Term of(const DecimalDigits& d) { return Term{d.negative, &d, d.top() + 4, d.bottom() + 4}; }
  int digit_at(std::int64_t p) const { return digits ? digits->digit_at(p - 4) : p == top; }
};

// The count of ten-thousandths of a decimal number, rounded half away from zero: the digits
// from the units of the count up, plus one when the first digit below is 5 or more.
std::int64_t stored_count(const DecimalDigits& d) {
  if (d.is_zero()) return 0;
  Term t = Term::of(d);
  if (t.top >= first_place_too_large) overflow();
  std::uint64_t count = 0;
  for (std::int64_t p = t.top; p >= 0; --p) count = count * 10 + static_cast<unsigned>(t.digit_at(p));
  if (t.digit_at(-1) >= 5) ++count;  // at most 10^19 - 1 + 1, within the unsigned range
  return signed_count(d.negative, count);
}

// A radix form, exactly; raises code 6 when its count of ten-thousandths does not fit.
std::uint64_t radix_whole(const RadixDigits& r) {
  std::uint64_t value = 0;
  for_each_radix_digit(r, [&](int d) {
    if (__builtin_mul_overflow(value, static_cast<unsigned>(r.radix), &value) ||
        __builtin_add_overflow(value, static_cast<unsigned>(d), &value))
      overflow();
  });
  return value;
}

// The decimal digits of a radix form, written into `buffer` to be read as a decimal number.
// One of more than 64 bits raises code 6, whatever it is added to.
DecimalDigits radix_as_decimal(const RadixDigits& r, std::array<char, 24>& buffer) {
  auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), radix_whole(r)).ptr;
  return scan_number(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()))).decimal;
}

// The magnitude |l| + |s| or |l| - |s| (with |l| >= |s|) over the powers of ten lo to hi,
// rounded half away from zero on its digit at -1: added from the lowest digit up, so that
// every carry and borrow is exact.
std::uint64_t rounded_magnitude(const Term& l, const Term& s, bool subtract, std::int64_t lo, std::int64_t hi) {
  std::uint64_t count = 0;
  int carry = 0;
  int round_digit = 0;
  for (std::int64_t p = lo; p <= hi; ++p) {
    int v = l.digit_at(p) + (subtract ? -(s.digit_at(p) + carry) : s.digit_at(p) + carry);
    carry = subtract ? v < 0 : v >= 10;
    if (subtract && v < 0) v += 10;
    if (!subtract && v >= 10) v -= 10;
    if (p == -1)
      round_digit = v;
    else if (p >= 0)
      add_digit(count, v, p);
  }
  if (carry) add_digit(count, 1, hi + 1);
  if (round_digit >= 5 && __builtin_add_overflow(count, 1u, &count)) overflow();
  return count;
}

// Whether |a| > |b|, comparing from the highest power of ten down.
bool larger_magnitude(const Term& a, const Term& b, std::int64_t lo, std::int64_t hi) {
  for (std::int64_t p = hi; p >= lo; --p)
    if (a.digit_at(p) != b.digit_at(p)) return a.digit_at(p) > b.digit_at(p);
  return false;
}

// The count of ten-thousandths of a + b, added exactly and rounded once.
std::int64_t sum_count(Term a, Term b) {
  bool subtract = a.negative != b.negative;
  if (!subtract && std::max(a.top, b.top) >= first_place_too_large) overflow();
  // Both below a fifth of a unit: the sum rounds to nothing.
  if (a.top <= -2 && b.top <= -2) return 0;
  // A term wholly below the other's digits and below the first place that rounds can only
  // tip a sum that lies exactly on a half or a whole: a lone 1 two places below does the same.
  for (auto [x, y] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    std::int64_t low = std::min(y->bottom, std::int64_t{-1});
    if (x->top <= low - 2) *x = Term{x->negative, nullptr, low - 2, low - 2};
  }
  std::int64_t hi = std::max({a.top, b.top, std::int64_t{0}});
  std::int64_t lo = std::min({a.bottom, b.bottom, std::int64_t{-1}});
  if (subtract && hi >= 2 * first_place_too_large) {
    // Terms far beyond the range cancel to a count that fits only when their highest digits
    // stand within one place; digits that all lie so high cancel exactly or not at all.
    if (std::abs(a.top - b.top) >= 2) overflow();
    std::int64_t lowest_digit = std::min(a.bottom, b.bottom);
    if (lowest_digit >= 2 * first_place_too_large) {
      if (larger_magnitude(a, b, lowest_digit, hi) || larger_magnitude(b, a, lowest_digit, hi)) overflow();
      return 0;
    }
  }
  bool b_larger = subtract && larger_magnitude(b, a, lo, hi);
  const Term& l = b_larger ? b : a;
  const Term& s = b_larger ? a : b;
  return signed_count(l.negative, rounded_magnitude(l, s, subtract, lo, hi));
}

// Hours, rates and dollars with what a short decimal may not have (spaces and a sign before
// them, more than four decimals): at most 14 whole digits, a point and decimals, and no
// exponent, read in one pass; `rounded` tells whether decimals were dropped. Nothing when
// the text is anything else.
std::optional<Fixed> plain_decimal(std::string_view text, bool& rounded) {
  const char* p = text.data();
  const char* end = p + text.size();
  auto is_digit = [&] { return p < end && static_cast<unsigned>(*p - '0') <= 9; };
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::int64_t count = 0;
  for (const char* start = p; is_digit(); ++p) {
    if (p - start == 14) return std::nullopt;
    count = count * 10 + (*p - '0');
  }
  int decimals = 0;
  bool round_up = false;
  if (p < end && *p == '.')
    for (++p; is_digit(); ++p) {
      if (decimals < 4) count = count * 10 + (*p - '0');
      if (decimals == 4) round_up = *p >= '5';
      ++decimals;
    }
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd' || *p == '&')) return std::nullopt;
  static constexpr std::int64_t scale_of_decimals[] = {10000, 1000, 100, 10, 1};
  count = count * scale_of_decimals[decimals < 4 ? decimals : 4] + round_up;
  rounded = decimals > 4;
  return Fixed{negative ? -count : count};
}

}  // namespace

Fixed text_to_fixed_in_full(std::string_view text) {
  bool rounded = false;
  if (std::optional<Fixed> plain = plain_decimal(text, rounded)) return *plain;
  ScannedNumber n = scan_number(text);
  if (!n.is_radix) return Fixed{stored_count(n.decimal)};
  std::int64_t count;
  if (__builtin_mul_overflow(radix_whole(n.radix), std::uint64_t{10000}, &count)) overflow();
  return Fixed{count};
}

Fixed text_sum_to_fixed_in_full(std::string_view first, std::string_view second) {
  // Two plain numbers of at most four decimals add exactly as they are stored.
  bool first_rounded = true, second_rounded = true;
  std::optional<Fixed> a_plain = plain_decimal(first, first_rounded);
  std::optional<Fixed> b_plain = plain_decimal(second, second_rounded);
  if (a_plain && b_plain && !first_rounded && !second_rounded) return *a_plain + *b_plain;

  ScannedNumber a = scan_number(first);
  ScannedNumber b = scan_number(second);
  std::array<char, 24> a_buffer, b_buffer;
  if (a.is_radix) a.decimal = radix_as_decimal(a.radix, a_buffer);
  if (b.is_radix) b.decimal = radix_as_decimal(b.radix, b_buffer);
  if (a.decimal.is_zero()) return Fixed{stored_count(b.decimal)};
  if (b.decimal.is_zero()) return Fixed{stored_count(a.decimal)};
  return Fixed{sum_count(Term::of(a.decimal), Term::of(b.decimal))};
}

void raise_fixed_overflow() { overflow(); }

std::string number_text(Fixed value) {
  bool negative = value.ten_thousandths < 0;
  std::uint64_t magnitude = magnitude_of(value.ten_thousandths);
  if (magnitude / 10000 < power_of_ten(max_significant_digits - 4)) {
    // Every digit is kept, as a check's values are: written straight into the text, without
    // the rounding below and the texts it takes.
    char text[24];
    char* at = text;
    *at++ = negative ? '-' : ' ';
    std::uint64_t whole = magnitude / 10000, fraction = magnitude % 10000;
    if (whole > 0) at = std::to_chars(at, text + sizeof text, whole).ptr;
    if (fraction > 0) {
      *at++ = '.';
      for (std::uint64_t place = 1000; fraction > 0; place /= 10) {
        *at++ = static_cast<char>('0' + fraction / place);
        fraction %= place;
      }
    }
    if (at == text + 1) *at++ = '0';
    return std::string(text, at);
  }
  auto [whole_part, fraction] = digits_of(value);
  if (whole_part == "0") whole_part.clear();

  std::string digits = whole_part + fraction;
  std::size_t lead = digits.find_first_not_of('0');
  if (lead != std::string::npos && digits.size() - lead > max_significant_digits) {
    std::size_t keep = lead + max_significant_digits;
    std::size_t whole_len = whole_part.size();
    bool carry = round_digits(digits, keep);
    digits.append(whole_part.size() + 4 - keep, '0');
    if (carry) {
      digits.insert(0, 1, '1');
      ++whole_len;
    }
    whole_part = digits.substr(0, whole_len);
    fraction = digits.substr(whole_len);
    std::size_t first = whole_part.find_first_not_of('0');
    whole_part = first == std::string::npos ? std::string() : whole_part.substr(first);
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  std::string out = negative ? "-" : " ";
  if (whole_part.empty() && fraction.empty()) return out + "0";
  out += whole_part;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

std::string decimal_text(Fixed value) {
  auto [whole_part, fraction] = digits_of(value);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = (value.ten_thousandths < 0 ? "-" : "") + whole_part;
  return fraction.empty() ? out : out + "." + fraction;
}

std::string number_text(std::int64_t value) {
  char text[24] = {' '};
  char* end = std::to_chars(text + 1, text + sizeof text, value).ptr;
  return value < 0 ? std::string(text + 1, end) : std::string(text, end);
}


std::string hours_pattern(Fixed value) {
  std::int64_t raw = value.ten_thousandths;
  bool negative = raw < 0;
  std::uint64_t hundredths = (magnitude_of(raw) + 50) / 100;
  std::string whole_part = std::to_string(hundredths / 100);
  std::string cents = std::to_string(hundredths % 100);
  cents.insert(0, 2 - cents.size(), '0');
  std::string text = (negative ? "-" : "") + whole_part + "." + cents;
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}
