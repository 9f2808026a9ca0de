#include "formdata/fixed_point.h"

#include <cmath>

#include "platform/failure.h"

namespace {

[[noreturn]] void overflow() { throw Failure{failure_code::overflow}; }

constexpr int max_significant_digits = 15;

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

}  // namespace

Fixed to_fixed(double value) {
  double scaled = std::nearbyint(value * 10000.0);
  // Both bounds are exact powers of two, so the test itself cannot overflow.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) overflow();
  return Fixed{static_cast<std::int64_t>(scaled)};
}

double to_double(Fixed value) { return static_cast<double>(value.ten_thousandths) / 10000.0; }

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

Fixed operator*(std::int64_t n, Fixed a) {
  Fixed r;
  if (__builtin_mul_overflow(n, a.ten_thousandths, &r.ten_thousandths)) overflow();
  return r;
}

bool is_quarter_hour(Fixed value) { return value.ten_thousandths % 2500 == 0; }

std::string number_text(Fixed value) {
  std::int64_t raw = value.ten_thousandths;
  bool negative = raw < 0;
  // The magnitude as unsigned, so that the most negative value has one too.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  std::string whole_part = std::to_string(magnitude / 10000);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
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

std::string number_text(std::int64_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string hours_pattern(Fixed value) {
  std::int64_t raw = value.ten_thousandths;
  bool negative = raw < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  std::uint64_t hundredths = (magnitude + 50) / 100;
  std::string whole_part = std::to_string(hundredths / 100);
  std::string cents = std::to_string(hundredths % 100);
  cents.insert(0, 2 - cents.size(), '0');
  std::string text = (negative ? "-" : "") + whole_part + "." + cents;
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}
