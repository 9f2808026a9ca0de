#include "rules/date_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int V = part_valid;
constexpr int B = part_blank;
constexpr int I = part_invalid;

struct DateCase {
  const char* name;
  std::string month, day, year;
  int month_class, day_class, year_class;
};

TEST(ClassifyDateParts, Table) {
  const DateCase cases[] = {
      {"ordinary date", "3", "15", "92", V, V, V},
      {"four-digit year", "12", "31", "1992", V, V, V},
      {"all empty", "", "", "", B, B, B},
      {"all single spaces", " ", " ", " ", B, B, B},
      // The blank tests differ between the parts.
      {"two spaces each", "  ", "  ", "  ", B, I, V},
      {"padded digits", " 5", "5 ", "05", V, V, V},
      {"month inner space reads its first number", "1 2", "1", "92", V, V, V},
      {"month 13", "13", "1", "92", I, V, V},
      {"month 0", "0", "1", "92", I, V, V},
      {"month with a point", "2.", "1", "92", I, V, V},
      {"month of letters", "x", "1", "92", I, V, V},
      {"day with a point", "1", "3.5", "92", V, I, V},
      {"day 0", "1", "0", "92", V, I, V},
      {"day 32", "1", "32", "92", V, I, V},
      {"31 in a short month", "4", "31", "92", V, I, V},
      {"31 in June", "6", "31", "92", V, I, V},
      {"31 in September", "9", "31", "92", V, I, V},
      {"31 in November", "11", "31", "92", V, I, V},
      {"30 in a short month", "4", "30", "92", V, V, V},
      {"31 beside a month out of range", "13", "31", "92", I, V, V},
      {"leap year", "2", "29", "92", V, V, V},
      {"no century rule", "2", "29", "1900", V, V, V},
      {"year 00", "2", "29", "00", V, V, V},
      {"not a leap year", "2", "29", "93", V, I, V},
      {"28 in a common year", "2", "28", "93", V, V, V},
      {"30 in a leap year", "2", "30", "92", V, I, V},
      {"empty year counts as 0, a leap year", "2", "29", "", V, V, B},
      {"year of letters still counts its value", "2", "29", "93x", V, I, I},
      {"any digit text is a year", "1", "1", "7", V, V, V},
      {"year with a minus", "1", "1", "-92", V, V, I},
      {"invalid month value still picks the day limit", "4x", "31", "92", I, I, V},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    DatePartClasses got = classify_date_parts(c.month, c.day, c.year);
    EXPECT_EQ(got.month, c.month_class);
    EXPECT_EQ(got.day, c.day_class);
    EXPECT_EQ(got.year, c.year_class);
  }
}

TEST(ClassifyDateParts, LeapYearIsDecidedOnTheYearAsTyped) {
  // 29 February against the year's value as entered, exactly, at any length: a double
  // would take the first years below for 10000000000000000 and a leap year.
  const std::string long_digits(400, '7');
  const struct {
    std::string year;
    int day_class;
  } cases[] = {
      {"10000000000000001", I},
      {"10000000000000002", I},
      {"10000000000000004", V},
      {"99999999999999999", I},
      {"99999999999999996", V},
      {long_digits + "96", V},
      {long_digits + "98", I},
      {"  10000000000000001", I},       // leading spaces are skipped
      {"\t10000000000000004", V},
      {"-10000000000000001", I},        // the sign does not change divisibility
      {"+10000000000000004", V},
      {"10000000000000001 2", I},       // the number ends at the space
      {"10000000000000004x", V},        // or at a letter
      {"10000000000000004.0", V},       // a point followed by zeros is still whole
      {"10000000000000004.", V},
      {"10000000000000004.5", I},       // a fraction is never divisible by 4
      {"4.0000000000000001", I},
      {"1992.00", V},
      {"1992.5", I},
      {"2E1", V},                       // exponents: 20, 10, 300, 2.5, 10^400
      {"1E1", I},
      {"3E2", V},
      {"25E-1", I},
      {"1E400", V},
      {"1E-400", I},
      {"12E", V},                       // an exponent without digits is no exponent
      {"&H10000000000000004", V},       // radix forms, their last digits decide
      {"&H10000000000000001", I},
      {"&O10000000000000000000004", V},
      {"&B110", I},
      {"&B100", V},
      {"", V},                          // no number is 0, a leap year
      {".", V},
      {"x", V},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year.size() > 40 ? c.year.substr(c.year.size() - 4) : c.year);
    EXPECT_EQ(classify_date_parts("2", "29", c.year).day, c.day_class);
    EXPECT_EQ(classify_date_parts("2", "28", c.year).day, V);
  }
}

TEST(ClassifyDateParts, OnlyAllBlankAddsUpToTwelve) {
  EXPECT_EQ(classify_date_parts("", " ", "").sum(), all_parts_blank);
  EXPECT_NE(classify_date_parts("5", "", "").sum(), all_parts_blank);
  EXPECT_NE(classify_date_parts("", "  ", "").sum(), all_parts_blank);
}

}  // namespace
