#include "formdata/fixed_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "formdata/text.h"
#include "platform/failure.h"
#include "tests/support/exact_decimal.h"
#include "tests/support/failure_code_of.h"
#include "tests/support/fixed_of.h"
#include "tests/support/number_texts.h"

namespace {

using namespace exact_decimal;

constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();

// The stored count, or nothing for the numeric overflow.
template <class Store>
std::optional<std::int64_t> stored_or_overflow(Store store) {
  try {
    return store().ten_thousandths;
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, failure_code::overflow);
    return std::nullopt;
  }
}

}  // namespace

TEST(FixedPoint, StoringRoundsToTheNearestTenThousandth) {
  struct Case {
    const char* text;
    std::int64_t stored;
  } cases[] = {
      {"8", 80000},         {"0.5", 5000},        {"-2", -20000},       {"2.00001", 20000},  {"2.00004", 20000},
      {"2.00005", 20001},   {"2.00006", 20001},   {"-2.00005", -20001}, {"0.00005", 1},      {"-0.00005", -1},
      {"0.00004999", 0},    {"1.23455", 12346},   {"24.0049", 240049},  {"-0.3", -3000},
      {"123456789.00015", 1234567890002}, {"0", 0}, {"-0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_to_fixed(c.text).ten_thousandths, c.stored);
  }
}

TEST(FixedPoint, HalvesInTheFifthDecimalOfAFieldRoundAwayFromZero) {
  // Each of these, times 10,000 in binary, lies just below its half; the digits as typed
  // decide, as for every other half.
  struct Case {
    const char* text;
    std::int64_t stored;
  } cases[] = {
      {"0.00015", 2},          {"-0.00015", -2},          {"0.00145", 15},       {"0.00465", 47},
      {"-0.00845", -85},       {"1.00185", 10019},        {"1.00195", 10020},    {"23.00295", 230030},
      {"99999.00355", 999990036}, {"0.00014999", 1},      {"0.00015001", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text_to_fixed(c.text).ten_thousandths, c.stored);
  }
}

TEST(FixedPoint, MagnitudesThatDoNotFitRaiseCodeSix) {
  EXPECT_EQ(text_to_fixed("922337203685477").ten_thousandths, 9223372036854770000);
  EXPECT_EQ(text_to_fixed("-922337203685477").ten_thousandths, -9223372036854770000);
  EXPECT_EQ(text_to_fixed("922337203685477.5").ten_thousandths, 9223372036854775000);
  EXPECT_EQ(text_to_fixed("123456789012.3456").ten_thousandths, 1234567890123456);
  for (const char* text : {"922337203685477.625", "-922337203685477.625", "922337203685478", "-922337203685478",
                           "1E15", "1E300", "-1E300"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(failure_code_of([&] { text_to_fixed(text); }), failure_code::overflow);
  }
}

TEST(FixedPoint, ArithmeticIsCheckedWithoutWrapping) {
  EXPECT_EQ(whole(2) + fixed_of(0.25), fixed_of(2.25));
  EXPECT_EQ(whole(2) - fixed_of(2.25), fixed_of(-0.25));
  EXPECT_EQ(-fixed_of(1.5), fixed_of(-1.5));
  EXPECT_EQ(3 * fixed_of(0.75), fixed_of(2.25));
  Fixed top{int64_max}, bottom{int64_min};
  EXPECT_EQ(failure_code_of([&] { top + Fixed{1}; }), failure_code::overflow);
  EXPECT_EQ(failure_code_of([&] { bottom - Fixed{1}; }), failure_code::overflow);
  EXPECT_EQ(failure_code_of([&] { -bottom; }), failure_code::overflow);
  EXPECT_EQ(failure_code_of([&] { 2 * top; }), failure_code::overflow);
  EXPECT_EQ(failure_code_of([&] { -1 * bottom; }), failure_code::overflow);
  EXPECT_EQ((top - Fixed{1}).ten_thousandths, int64_max - 1);
}

TEST(FixedPoint, QuarterHourTestUsesTheTruncatingRemainder) {
  struct Case {
    double hours;
    bool quarter;
  } cases[] = {{0, true},      {0.25, true},    {7.75, true},   {-0.25, true},  {-2.5, true},
               {0.3, false},   {-0.3, false},   {0.0001, false}, {-0.0001, false}, {2.00001, true},
               {1.26, false},  {100000.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(is_quarter_hour(fixed_of(c.hours)), c.quarter);
  }
}

TEST(FixedPoint, NumberTextOfFixedPointValues) {
  struct Case {
    std::int64_t stored;
    const char* text;
  } cases[] = {
      {80000, " 8"},
      {5000, " .5"},
      {-20000, "-2"},
      {0, " 0"},
      {-2500, "-.25"},
      {15000, " 1.5"},
      {123456, " 12.3456"},
      {1, " .0001"},
      {-1, "-.0001"},
      {240000, " 24"},
      {10000000, " 1000"},
      // 15 significant digits, the last one rounded.
      {int64_max, " 922337203685478"},
      {int64_min, "-922337203685478"},
      {1234567890123454999, " 123456789012345"},
      {1234567890123455000, " 123456789012346"},
      {9999999999994999, " 999999999999.5"},
      {99999999999999999, " 10000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(number_text(Fixed{c.stored}), c.text);
  }
}

// The form the JSON report gives the warning level in.
TEST(FixedPoint, DecimalTextHasEveryDigitAndNoTrailingZeros) {
  EXPECT_EQ(decimal_text(whole(8)), "8");
  EXPECT_EQ(decimal_text(whole(0)), "0");
  EXPECT_EQ(decimal_text(whole(24)), "24");
  EXPECT_EQ(decimal_text(fixed_of(8.5)), "8.5");
  EXPECT_EQ(decimal_text(fixed_of(0.25)), "0.25");
  EXPECT_EQ(decimal_text(fixed_of(10.05)), "10.05");
  EXPECT_EQ(decimal_text(fixed_of(0.0001)), "0.0001");
  EXPECT_EQ(decimal_text(fixed_of(-1.5)), "-1.5");
  EXPECT_EQ(decimal_text(fixed_of(-0.25)), "-0.25");
  EXPECT_EQ(decimal_text(Fixed{INT64_MIN}), "-922337203685477.5808");
}

TEST(FixedPoint, NumberTextOfWholeNumbers) {
  EXPECT_EQ(number_text(std::int64_t{7}), " 7");
  EXPECT_EQ(number_text(std::int64_t{0}), " 0");
  EXPECT_EQ(number_text(std::int64_t{-2}), "-2");
  EXPECT_EQ(number_text(std::int64_t{44}), " 44");
}

TEST(FixedPoint, HoursPatternHasTwoPlacesEachSide) {
  struct Case {
    double hours;
    const char* text;
  } cases[] = {{8, " 8.00"}, {12.5, "12.50"}, {0, " 0.00"}, {24, "24.00"}, {0.5, " 0.50"},
               {9.995, "10.00"}, {9.9949, " 9.99"}, {23.999, "24.00"}, {0.0049, " 0.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(hours_pattern(fixed_of(c.hours)), c.text);
  }
}

TEST(FixedPoint, WholeNumberThatDoesNotFitRaisesOverflow) {
  EXPECT_EQ(whole(24).ten_thousandths, 240000);
  volatile std::int64_t huge = 1'000'000'000'000'000;  // read at run time, not as a constant
  try {
    whole(huge);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, failure_code::overflow);
  }
}

// The fixed-point store and the sum of two stores against exact decimal arithmetic on the
// digit strings.
TEST(NumberReading, StoreAndSumAreTheExactDecimalRoundedOnce) {
  std::vector<std::string> texts = number_texts(2, 200000);
  int mismatches = 0;
  std::optional<Exact> previous;
  std::string previous_text;
  for (const std::string& t : texts) {
    std::optional<Exact> x = scaled(written(t));
    if (x) {
      std::optional<std::int64_t> expected = rounded(*x);
      std::optional<std::int64_t> got = stored_or_overflow([&] { return text_to_fixed(t); });
      if (got != expected && ++mismatches < 10)
        ADD_FAILURE() << "[" << t << "] stores as " << (got ? std::to_string(*got) : "overflow") << ", exactly "
                      << (expected ? std::to_string(*expected) : "overflow");
      if (previous) {
        std::optional<std::int64_t> sum_expected = rounded(exact_sum(*x, *previous));
        std::optional<std::int64_t> sum = stored_or_overflow([&] { return text_sum_to_fixed(t, previous_text); });
        if (sum != sum_expected && ++mismatches < 10)
          ADD_FAILURE() << "[" << t << "] + [" << previous_text << "] stores as "
                        << (sum ? std::to_string(*sum) : "overflow") << ", exactly "
                        << (sum_expected ? std::to_string(*sum_expected) : "overflow");
      }
    }
    previous = x;
    previous_text = t;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberReading, SumsThatCancelOrTipAHalf) {
  struct Case {
    std::string a, b;
    std::optional<std::int64_t> stored;
  } cases[] = {
      {"1.5", "1.75", 32500},
      {"0.00002", "0.00003", 1},
      {"0.00005", "-0.000000000000000000001", 0},
      {"0.00005", "0.000000000000000000001", 1},
      {"-0.00005", "0.000000000000000000001", 0},
      {"0.00005", "-1E-999999", 0},
      {"1E30", "-1E30", 0},
      {"1E999999", "-1E999999", 0},
      {"1E999999", "-1E999998", std::nullopt},
      {"-0.09280184E97512340666666", "0000.0928018400000000E0097512340666666", 0},
      {"-0.09280184E97512340666666", "0.0928018400000001E97512340666666", std::nullopt},
      {"1" + std::string(40, '0') + ".5", "-1E40", 5000},
      {"1E40", "-" + std::string(40, '9') + ".99995", 1},
      {"922337203685477", "0.5807", INT64_MAX},
      {"922337203685477", "0.5808", std::nullopt},
      {"-922337203685477", "-0.5808", INT64_MIN},
      {"1E308", "1E308", std::nullopt},
      {"&H10", "-16", 0},
      {"&HFFFFFFFFFFFFFFFF", "-1", std::nullopt},
      {"", "2.5", 25000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.a + "] + [" + c.b + "]");
    EXPECT_EQ(stored_or_overflow([&] { return text_sum_to_fixed(c.a, c.b); }), c.stored);
    EXPECT_EQ(stored_or_overflow([&] { return text_sum_to_fixed(c.b, c.a); }), c.stored);
  }
}
