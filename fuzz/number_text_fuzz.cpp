// Any text through the text-to-number conversion, into the fixed-point decimal and back out
// as number text. The conversion never fails and gives the C library's correctly rounded
// double of the same digits, bit for bit; storing a text, and the sum of two, is the exact
// decimal value rounded once, or the numeric overflow (6) exactly when that does not fit; the
// checked arithmetic matches exact 128-bit arithmetic or raises 6; number text reads back as
// the value it shows.
//
// The batch checker's warning level of the same text is nothing or a level from 0 to 24.
//
// Input: two texts split at the first NUL; the second is the other operand.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_arguments.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "platform/failure.h"
#include "tests/support/exact_decimal.h"

namespace {

using wide = __int128;

[[noreturn]] void fault(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "number_text_fuzz: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

constexpr wide int64_min = INT64_MIN;
constexpr wide int64_max = INT64_MAX;

// The stored value, or nothing when storing raised the numeric overflow.
template <class Store>
bool store(Store operation, Fixed& out) {
  try {
    out = operation();
  } catch (const Failure& f) {
    if (f.code != failure_code::overflow) fault("storing raised a code other than 6");
    return false;
  }
  return true;
}

// What the text reads as, as exact decimal arithmetic on its digits gives it; nothing when
// the exponent is beyond that reference's reach.
std::optional<exact_decimal::Exact> exactly(std::string_view text) {
  return exact_decimal::scaled(exact_decimal::written(text));
}

void check_store(std::string_view text, bool fits, Fixed stored) {
  std::optional<exact_decimal::Exact> x = exactly(text);
  if (!x) return;
  std::optional<std::int64_t> expected = exact_decimal::rounded(*x);
  if (fits != expected.has_value()) fault(fits ? "stored a value that does not fit" : "overflow raised for a value that fits", text);
  if (fits && stored.ten_thousandths != *expected) fault("stored value is not the exact number rounded once", text);
}

void check_reading(std::string_view text, double value) {
  exact_decimal::Written w = exact_decimal::written(text);
  if (w.radix && w.radix_digits.size() > 13) return;  // beyond 53 bits the reference rounds at every digit
  double expected = exact_decimal::reference_double(w);
  if (std::memcmp(&expected, &value, sizeof value) != 0) fault("the reading is not the correctly rounded double", text);
}

// Number text: a space or minus, then digits with no zero before the point, a fraction
// without trailing zeros, at most 15 significant digits; reads back as the stored value.
void check_number_text(Fixed value) {
  std::string text = number_text(value);
  if (text.size() < 2) fault("number text too short", text);
  if (text[0] != (value.ten_thousandths < 0 ? '-' : ' ')) fault("number text sign", text);
  std::string_view body(text);
  body.remove_prefix(1);
  if (value.ten_thousandths == 0) {
    if (body != "0") fault("zero", text);
    return;
  }
  std::size_t point = body.find('.');
  std::string_view whole_part = body.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  if (whole_part.find_first_not_of("0123456789") != std::string_view::npos) fault("whole part", text);
  if (fraction.find_first_not_of("0123456789") != std::string_view::npos) fault("fraction", text);
  if (!whole_part.empty() && whole_part[0] == '0') fault("zero before the point", text);
  if (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0')) fault("trailing zero", text);
  if (fraction.size() > 4) fault("more than four decimals", text);
  std::string digits = std::string(whole_part) + std::string(fraction);
  std::size_t lead = digits.find_first_not_of('0');
  std::size_t tail = digits.find_last_not_of('0');
  if (lead == std::string::npos) fault("a nonzero value written as zero", text);
  if (tail - lead + 1 > 15) fault("more than 15 significant digits", text);

  wide raw = value.ten_thousandths;
  bool fifteen_digits = raw > -1000000000000000 && raw < 1000000000000000;
  Fixed back;
  if (!store([&] { return text_to_fixed(text); }, back)) {
    // Rounding to 15 digits may carry the largest values past the range; nothing else.
    if (fifteen_digits || (raw > -9200000000000000000 && raw < 9200000000000000000))
      fault("number text does not read back", text);
    return;
  }
  wide diff = static_cast<wide>(back.ten_thousandths) - raw;
  if (fifteen_digits) {
    if (diff != 0) fault("number text of 15 digits or fewer is not exact", text);
  } else {
    // Rounded to 15 significant digits: off by at most half a unit of the 15th digit.
    wide magnitude = raw < 0 ? -raw : raw;
    wide unit = 1;
    for (wide m = magnitude; m >= 1000000000000000; m /= 10) unit *= 10;
    wide bound = unit / 2;
    if (diff > bound || diff < -bound) fault("number text rounds too far", text);
  }
}

void check_hours_pattern(Fixed value) {
  std::string text = hours_pattern(value);
  if (text.size() < 5) fault("hours pattern shorter than five", text);
  std::size_t n = text.size();
  if (text[n - 3] != '.' || text.find_first_not_of("0123456789", n - 2) != std::string::npos)
    fault("hours pattern without two decimals", text);
}

template <class Op>
void check_operation(const char* name, Op op, wide exact) {
  bool fits = exact >= int64_min && exact <= int64_max;
  try {
    Fixed r = op();
    if (!fits) fault("an operation that does not fit gave a result", name);
    if (static_cast<wide>(r.ten_thousandths) != exact) fault("an operation gave a wrong result", name);
  } catch (const Failure& f) {
    if (f.code != failure_code::overflow) fault("an operation raised a code other than 6", name);
    if (fits) fault("an operation that fits raised 6", name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string_view first = input.substr(0, split);
  std::string_view second = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  double a_value = text_to_number(first);
  double b_value = text_to_number(second);
  if (std::isnan(a_value) || std::isnan(b_value)) fault("the conversion gave NaN", first);
  check_reading(first, a_value);
  check_reading(second, b_value);

  Fixed a, b, sum;
  bool a_fits = store([&] { return text_to_fixed(first); }, a);
  bool b_fits = store([&] { return text_to_fixed(second); }, b);
  check_store(first, a_fits, a);
  check_store(second, b_fits, b);
  bool sum_fits = store([&] { return text_sum_to_fixed(first, second); }, sum);
  if (auto x = exactly(first), y = exactly(second); x && y) {
    std::optional<std::int64_t> expected = exact_decimal::rounded(exact_decimal::exact_sum(*x, *y));
    if (sum_fits != expected.has_value() || (sum_fits && sum.ten_thousandths != *expected))
      fault("the sum is not the exact sum rounded once", first);
  }
  if (a_fits) {
    check_number_text(a);
    check_hours_pattern(a);
    if (is_quarter_hour(a) != (a.ten_thousandths % 2500 == 0)) fault("quarter-hour test", first);
    std::string whole_text = number_text(a.ten_thousandths);
    std::string expected = a.ten_thousandths < 0 ? std::to_string(a.ten_thousandths) : " " + std::to_string(a.ten_thousandths);
    if (whole_text != expected) fault("number text of a whole number", whole_text);
  }
  std::optional<Fixed> level = parse_warning_level(first);
  if (level && (*level < Fixed{} || *level > whole(24))) fault("warning level out of range", first);
  if (level && !(a_fits && *level == a)) fault("warning level is not the number of its text", first);
  calendar_date_problem(first);

  if (a_fits && b_fits) {
    wide x = a.ten_thousandths, y = b.ten_thousandths;
    check_operation("+", [&] { return a + b; }, x + y);
    check_operation("-", [&] { return a - b; }, x - y);
    check_operation("*", [&] { return b.ten_thousandths * a; }, x * y);
  }
  return 0;
}
