#include "platform/decimal_setting.h"

#include <charconv>
#include <limits>

std::optional<double> plain_decimal(std::string_view text) {
  bool digit = false, point = false, whole_part_above_zero = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      if (!point && c != '0') whole_part_above_zero = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0;
  auto [stop, err] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (err == std::errc::result_out_of_range)
    // Beyond what a double holds: a value of 1 or more is past the largest, one below 1
    // under the smallest.
    return whole_part_above_zero ? std::numeric_limits<double>::infinity() : 0.0;
  if (err != std::errc{} || stop != text.data() + text.size()) return std::nullopt;
  return value;
}
