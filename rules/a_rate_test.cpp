#include "rules/a_rate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

namespace {

const std::string unless = "       (UNLESS THIS IS A SHORT FORM USED AS A CONTINUATION FORM)";
const std::string not_compared_1 = "ERROR: THE A RATE HAS NOT BEEN COMPARED TO THE CASE CODES";
const std::string not_compared_2 = "       SINCE MORE THAN ONE OR NO CASE CODE WAS CHECKED";

std::string invalid(const std::string& rate_text) {
  return "ERROR: THE A RATE IS INCORRECT, IT SHOULD BE $50 OR $35, NOT $ " + rate_text;
}

struct Case {
  const char* name;
  std::string rate;
  std::vector<int> boxes;  // checked case-code boxes; their count is the case-code count
  std::vector<std::string> expected;
};

TEST(ARate, RateAgainstAllowedRatesAndCaseType) {
  const std::vector<Case> cases = {
      {"murder at 50", "50", {field::murder_box}, {}},
      {"other criminal at 35", "35", {field::other_criminal_box}, {}},
      {"written with decimals and spaces", "  50.00 ", {field::murder_box}, {}},
      {"tiny excess rounds away", "50.00001", {field::murder_box}, {}},
      {"35 for murder",
       "35",
       {field::murder_box},
       {"ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE",
        "       A RATE IS 35 DOLLARS. THE CORRECT RATE IS 50 DOLLARS", sep}},
      {"50 for sdp or review",
       " 50",
       {field::sdp_or_review_box},
       {"ERROR: THE SDP OR REVIEW CASE CODE BOX IS CHECKED BUT THE",
        "       A RATE IS 50 DOLLARS. THE CORRECT RATE IS 35 DOLLARS", sep}},
      {"50 for c.112",
       "50",
       {field::c112_s12s_box},
       {"ERROR: THE C.112,S.12s CASE CODE BOX IS CHECKED BUT THE",
        "       A RATE IS 50 DOLLARS. THE CORRECT RATE IS 35 DOLLARS", sep}},
      {"50 for other non-criminal",
       "50",
       {field::other_non_criminal_box},
       {"ERROR: THE OTHER NON-CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
        "       A RATE IS 50 DOLLARS. THE CORRECT RATE IS 35 DOLLARS", sep}},
      {"empty rate leaves two spaces",
       "",
       {field::other_criminal_box},
       {invalid(""), unless, sep, "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
        "       A RATE IS  DOLLARS. THE CORRECT RATE IS 35 DOLLARS", sep}},
      {"dollar sign reads as 0",
       "$35",
       {field::other_criminal_box},
       {invalid("$35"), unless, sep, "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
        "       A RATE IS $35 DOLLARS. THE CORRECT RATE IS 35 DOLLARS", sep}},
      {"tiny fraction rounds to 0 but is not 0",
       "0.00001",
       {field::murder_box},
       {invalid("0.00001"), sep, "ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE",
        "       A RATE IS 0.00001 DOLLARS. THE CORRECT RATE IS 50 DOLLARS", sep}},
      {"tiny fraction rounds to a valid rate", "34.99996", {field::other_criminal_box}, {}},
      {"40 with two boxes",
       "40",
       {field::murder_box, field::other_criminal_box},
       {invalid("40"), sep, not_compared_1, not_compared_2, sep}},
      {"valid rate, no box", "50", {}, {not_compared_1, not_compared_2, sep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    f.set(field::a_rate, c.rate);
    for (int box : c.boxes) f.set(box, "X");
    f.ctx.case_code_count = static_cast<int>(c.boxes.size());
    check_a_rate(f.ctx);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(ARate, CaseTypeErrorNamesTheRateAndTheBox) {
  RuleFixture f;
  f.set(field::a_rate, "35").set(field::murder_box, "x");
  f.ctx.case_code_count = 1;
  check_a_rate(f.ctx);
  ASSERT_EQ(f.messages.records.size(), 2u);
  EXPECT_EQ(f.messages.records[1].entry->id, "a-rate.murder");
  EXPECT_EQ(f.messages.records[1].fields, (std::vector<int>{field::a_rate, field::murder_box}));
}

TEST(ARate, RateTooLargeForTheFixedPointRaisesOverflow) {
  RuleFixture f;
  f.set(field::a_rate, "9.3E14").set(field::murder_box, "X");
  f.ctx.case_code_count = 1;
  try {
    check_a_rate(f.ctx);
    FAIL() << "no failure raised";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, failure_code::overflow);
  }
  EXPECT_TRUE(f.appended().empty());
}

}  // namespace
