#include "rules/date_parts.h"

#include <cmath>

#include "formdata/text.h"

namespace {

constexpr std::string_view digit_set = "0123456789 ";

int digit_class(std::string_view text) { return consists_of(text, digit_set) ? part_valid : part_invalid; }

bool empty_or_one_space(std::string_view text) { return text.empty() || text == " "; }

}  // namespace

DatePartClasses classify_date_parts(std::string_view month, std::string_view day, std::string_view year) {
  double m = text_to_number(month);
  double d = text_to_number(day);
  double y = text_to_number(year);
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
    double limit = std::fmod(y, 4.0) != 0 ? 28 : 29;
    if (d > limit) c.day = part_invalid;
  }
  if (empty_or_one_space(day)) c.day = part_blank;
  return c;
}
