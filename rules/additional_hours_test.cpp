#include "rules/additional_hours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

namespace {

const std::string not_quarter_2 = "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS";
const std::string not_checked_2 = "       BUT THE CONTINUATION SHEET BOX IS NOT CHECKED";
const std::string checked_without_extra_1 = "ERROR: NEITHER THE EXTRA A NOR THE EXTRA B HOURS ARE GREATER";
const std::string checked_without_extra_2 = "       THAN ZERO BUT THE CONTINUATION SHEET BOX IS CHECKED";

struct Case {
  const char* name;
  std::string extra_a;
  std::string extra_b;
  std::string sheet_box;
  std::vector<std::string> expected;
};

TEST(AdditionalHours, HoursAndContinuationSheetAgree) {
  const std::vector<Case> cases = {
      {"none, box unchecked", "", "", "", {}},
      {"none, box a single space", "0", "", " ", {}},
      {"extra hours, box checked", "7.5", "12.25", "X", {}},
      {"extra B hours alone, box checked", "", "3", "X", {}},
      {"negative whole A hours",
       "-1",
       "",
       "",
       {"ERROR: THE HOURS (-1) IN THE", "       ADDITIONAL A HOURS ARE LESS THAN 0.0", sep}},
      {"B hours negative and not a quarter",
       "",
       "-0.3",
       "",
       {"ERROR: THE HOURS (-0.3) IN THE", "       ADDITIONAL B HOURS ARE LESS THAN 0.0", sep,
        "ERROR: THE HOURS (-0.3) IN THE ADDITIONAL B HOURS", not_quarter_2, sep}},
      {"A hours not a quarter, sheet checked",
       "7.3",
       "",
       "X",
       {"ERROR: THE HOURS (7.3) IN THE ADDITIONAL A HOURS", not_quarter_2, sep}},
      {"2.00001 rounds to a quarter, yet counts as extra", "2.00001", "", "X", {}},
      {"2.0001 fails the quarter test",
       "2.0001",
       "",
       "X",
       {"ERROR: THE HOURS (2.0001) IN THE ADDITIONAL A HOURS", not_quarter_2, sep}},
      {"tiny fraction passes the hours tests but needs the sheet",
       "0.00001",
       "",
       "",
       {"ERROR: EXTRA A HOURS (0.00001) ARE GREATER THAN ZERO", not_checked_2, sep}},
      {"tiny negative rounds to 0 and is no extra hours", "-0.00001", "", "", {}},
      {"both extra, box unchecked, A first",
       "2",
       "3",
       "",
       {"ERROR: EXTRA A HOURS (2) ARE GREATER THAN ZERO", not_checked_2, sep,
        "ERROR: EXTRA B HOURS (3) ARE GREATER THAN ZERO", not_checked_2, sep}},
      {"quoted without leading spaces",
       "",
       "  4 ",
       "",
       {"ERROR: EXTRA B HOURS (4 ) ARE GREATER THAN ZERO", not_checked_2, sep}},
      {"both empty, box checked with x", "", "", "x", {checked_without_extra_1, checked_without_extra_2, sep}},
      {"box of two spaces is checked", "", "", "  ", {checked_without_extra_1, checked_without_extra_2, sep}},
      {"negative A, box checked",
       "-1",
       "",
       "X",
       {"ERROR: THE HOURS (-1) IN THE", "       ADDITIONAL A HOURS ARE LESS THAN 0.0", sep, checked_without_extra_1,
        checked_without_extra_2, sep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    f.set(field::additional_a_hours, c.extra_a)
        .set(field::additional_b_hours, c.extra_b)
        .set(field::continuation_sheet_box, c.sheet_box);
    check_additional_hours(f.ctx);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(AdditionalHours, ValueTooLargeRaisesOverflowAfterTheEarlierTests) {
  RuleFixture f;
  f.set(field::additional_a_hours, "-1").set(field::additional_b_hours, "1E16");
  try {
    check_additional_hours(f.ctx);
    FAIL() << "no failure raised";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, failure_code::overflow);
  }
  EXPECT_EQ(f.appended(), (std::vector<std::string>{"ERROR: THE HOURS (-1) IN THE",
                                                    "       ADDITIONAL A HOURS ARE LESS THAN 0.0", sep}));
}

}  // namespace
