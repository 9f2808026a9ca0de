#include "formdata/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/exact_decimal.h"
#include "tests/support/number_texts.h"

using namespace std::string_literals;

TEST(TextToNumber, ReadsWhatTheFieldBeginsWith) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      // leading spaces, tabs and line feeds are skipped
      {"  12.5", 12.5},
      {"\t\n 3", 3},
      {"12.5 x", 12.5},
      {"1,250.00", 1},
      {"-0.25", -0.25},
      {"+.75", 0.75},
      {"1.5.2", 1.5},
      {"7.5HOURS", 7.5},
      {"1 2", 1},
      {"- 5", 0},
      // exponents with E or D, either case, with or without a sign
      {"1E1", 10},
      {"2.5e-1", 0.25},
      {"3D2", 300},
      {"3d+2", 300},
      {"4E", 4},
      {"4E+", 4},
      {"5DAYS", 5},
      {"6E2X", 600},
      // radix forms
      {"&H1F", 31},
      {"&hff", 255},
      {"&O17", 15},
      {"&q17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&B101", 5},
      {"&b2", 0},
      {"  &H10", 16},
      {"&", 0},
      {"&H", 0},
      {"&X1", 0},
      // no digit gives 0
      {"", 0},
      {"   ", 0},
      {".", 0},
      {"-", 0},
      {"$5.00", 0},
      {"X", 0},
      {"\r5", 0},
      {"-0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: [" + c.text + "]");
    EXPECT_EQ(text_to_number(c.text), c.value);
  }
}

TEST(TextToNumber, HugeExponentsGiveInfinityOrZero) {
  EXPECT_EQ(text_to_number("1E999"), HUGE_VAL);
  EXPECT_EQ(text_to_number("-1D999"), -HUGE_VAL);
  EXPECT_EQ(text_to_number("1E-999"), 0);
}

TEST(TextHelpers, CheckBoxes) {
  EXPECT_FALSE(is_checked(""));
  EXPECT_FALSE(is_checked(" "));
  for (std::string text : {"X", "x", "  ", "1", "\t", " X"}) EXPECT_TRUE(is_checked(text)) << "[" << text << "]";
}

TEST(TextHelpers, CharacterSetTest) {
  EXPECT_TRUE(consists_of("", "0123456789 "));
  EXPECT_TRUE(consists_of("12 3", "0123456789 "));
  EXPECT_FALSE(consists_of("1.5", "0123456789 "));
  EXPECT_TRUE(consists_of("-1.5 +", "0123456789+-. "));
  EXPECT_FALSE(consists_of("1,5", "0123456789+-. "));
  EXPECT_TRUE(consists_of("0.00 ", "0+-. "));
  EXPECT_FALSE(consists_of("0.01", "0+-. "));
  EXPECT_FALSE(consists_of("\0"s, "0123456789 "));
}

// The floating-point reading against the C library's correctly rounded conversion of the same
// digits, bit for bit: the library is the reference because it rounds every input exactly.
TEST(NumberReading, FloatingPointReadingMatchesTheLibraryBitForBit) {
  std::vector<std::string> texts = number_texts(16, 200000);
  int mismatches = 0;
  for (const std::string& t : texts) {
    exact_decimal::Written w = exact_decimal::written(t);
    if (w.radix && w.radix_digits.size() > 13) continue;  // beyond 53 bits each digit rounds the library's way
    double expected = exact_decimal::reference_double(w);
    double got = text_to_number(t);
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected) && ++mismatches < 10)
      ADD_FAILURE() << "[" << t << "] gives " << got << ", the library " << expected;
  }
  EXPECT_EQ(mismatches, 0);
}
