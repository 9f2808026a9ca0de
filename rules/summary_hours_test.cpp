#include "rules/summary_hours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

namespace {

const std::string a_negative = "       TOTAL A HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0";
const std::string a_not_quarter = "       TOTAL A HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER";
const std::string increments = "       HOUR (.25) INCREMENTS";

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

TEST(SummaryHours, TotalAJudgedToFourDecimals) {
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"not a number", "n/a", {}},
      {"zero", "0", {}},
      {"half hour", "7.5", {}},
      {"quarter", "12.25", {}},
      {"three quarters", "3.75", {}},
      {"rounds to whole", "2.00001", {}},
      {"tiny negative rounds to 0", "-0.00001", {}},
      {"not a quarter", "7.3", {"ERROR: THE HOURS (7.3) IN THE", a_not_quarter, increments, sep}},
      {"fails by a ten-thousandth", "2.0001", {"ERROR: THE HOURS (2.0001) IN THE", a_not_quarter, increments, sep}},
      {"negative whole", "-1", {"ERROR: THE HOURS (-1) IN THE", a_negative, sep}},
      {"negative and not a quarter",
       "-0.3",
       {"ERROR: THE HOURS (-0.3) IN THE", a_negative, sep, "ERROR: THE HOURS (-0.3) IN THE", a_not_quarter, increments,
        sep}},
      {"quoted without leading spaces, trailing kept",
       "  7.1 ",
       {"ERROR: THE HOURS (7.1 ) IN THE", a_not_quarter, increments, sep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    f.set(field::summary_total_a_hours, c.text);
    check_summary_a_hours(f.ctx);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(SummaryHours, TotalBHasItsOwnFieldAndLines) {
  RuleFixture f;
  f.set(field::summary_total_a_hours, "-0.3");
  f.set(field::summary_total_b_hours, "-0.3");
  check_summary_b_hours(f.ctx);
  EXPECT_EQ(f.appended(), (std::vector<std::string>{
                              "ERROR: THE HOURS (-0.3) IN THE",
                              "       TOTAL B HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0",
                              sep,
                              "ERROR: THE HOURS (-0.3) IN THE",
                              "       TOTAL B HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER",
                              increments,
                              sep,
                          }));
  ASSERT_EQ(f.messages.records.size(), 3u);  // the header and the two errors
  EXPECT_EQ(f.messages.records[1].entry->id, "summary-hours.total-b-negative");
  EXPECT_EQ(f.messages.records[1].fields, std::vector<int>{field::summary_total_b_hours});
  EXPECT_EQ(f.messages.records[2].entry->id, "summary-hours.total-b-not-quarter");
}

TEST(SummaryHours, ValueTooLargeForTheFixedPointRaisesOverflow) {
  RuleFixture f;
  f.set(field::summary_total_a_hours, "1E15");
  try {
    check_summary_a_hours(f.ctx);
    FAIL() << "no failure raised";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, failure_code::overflow);
  }
  EXPECT_TRUE(f.appended().empty());
}

}  // namespace
