#include "formdata/fixed_point.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/failure.h"

namespace {

[[noreturn]] void overflow() { throw Failure{failure_code::overflow}; }

constexpr int max_significant_digits = 15;
constexpr int single_significant_digits = 7;
// No value from this magnitude up fits (the largest is 922337203685477.5807).
constexpr double too_large = 1e15;
// Below this magnitude the product of a value and 10,000 is off by far less than 0.001.
constexpr double exact_product_limit = 2147483648.0;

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

// The value times 10,000 rounded half away from zero on the shortest decimal digits that
// name the value, so that a written 2.00005 rounds up although its binary value lies below,
// and large values keep every digit; raises code 6 when the count does not fit.
std::int64_t scaled_by_decimal_digits(double value) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed);
  if (ec != std::errc()) overflow();
  std::uint64_t count = 0;
  auto shift_in = [&](int digit) {
    if (__builtin_mul_overflow(count, 10u, &count) || __builtin_add_overflow(count, static_cast<unsigned>(digit), &count))
      overflow();
  };
  const char* p = text;
  for (; p < end && *p != '.'; ++p) shift_in(*p - '0');
  if (p < end) ++p;  // the point
  for (int place = 0; place < 4; ++place) shift_in(p < end ? *p++ - '0' : 0);
  if (p < end && *p >= '5') ++count;  // at most 1E+19, far below the unsigned limit
  constexpr std::uint64_t most_negative = std::uint64_t{1} << 63;
  if (value < 0) {
    if (count > most_negative) overflow();
    return static_cast<std::int64_t>(0 - count);
  }
  if (count >= most_negative) overflow();
  return static_cast<std::int64_t>(count);
}

// The magnitude as unsigned, so that the most negative value has one too.
std::uint64_t magnitude_of(std::int64_t raw) {
  return raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
}

// The whole digits of a value's magnitude ("0" below 1), and its four decimals.
struct DecimalDigits {
  std::string whole_part;
  std::string fraction;
};

DecimalDigits digits_of(Fixed value) {
  std::uint64_t magnitude = magnitude_of(value.ten_thousandths);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  return {std::to_string(magnitude / 10000), fraction};
}

}  // namespace

Fixed to_fixed(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= too_large) overflow();
  double scaled = value * 10000.0;
  double magnitude = std::fabs(scaled);
  // Only a product close to a half can fall on the other side of its decimal digits; from
  // the limit up the binary error of the product alone can reach a half.
  bool near_half = std::fabs(magnitude - std::trunc(magnitude) - 0.5) < 1e-3;
  if (!near_half && magnitude < exact_product_limit) return Fixed{static_cast<std::int64_t>(std::round(scaled))};
  return Fixed{scaled_by_decimal_digits(value)};
}

Fixed operator+(Fixed a, Fixed b) {
  Fixed r;
  if (__builtin_add_overflow(a.ten_thousandths, b.ten_thousandths, &r.ten_thousandths)) overflow();
  return r;
}

Fixed operator-(Fixed a, Fixed b) {
  Fixed r;
  if (__builtin_sub_overflow(a.ten_thousandths, b.ten_thousandths, &r.ten_thousandths)) overflow();
  return r;
}

Fixed operator-(Fixed a) { return Fixed{} - a; }

Fixed operator*(std::int64_t n, Fixed a) {
  Fixed r;
  if (__builtin_mul_overflow(n, a.ten_thousandths, &r.ten_thousandths)) overflow();
  return r;
}

bool is_quarter_hour(Fixed value) { return value.ten_thousandths % 2500 == 0; }

std::string number_text(Fixed value) {
  bool negative = value.ten_thousandths < 0;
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
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string single_number_text(float value) {
  std::string out = std::signbit(value) && value != 0 ? "-" : " ";
  if (value == 0) return out + "0";
  // d.dddddde+XX: the value rounded to 7 significant digits, and its decimal exponent.
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", single_significant_digits - 1, std::fabs(static_cast<double>(value)));
  std::string scientific = text;
  std::size_t e_at = scientific.find('e');
  int exponent = std::stoi(scientific.substr(e_at + 1));
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, e_at - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int n = static_cast<int>(digits.size());

  if (exponent >= single_significant_digits || (exponent < 0 && n - exponent - 1 > single_significant_digits)) {
    char power[16];
    std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    return out + power;
  }
  if (exponent < 0) return out + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  std::size_t whole_digits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole_digits) return out + digits + std::string(whole_digits - digits.size(), '0');
  return out + digits.substr(0, whole_digits) + "." + digits.substr(whole_digits);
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
