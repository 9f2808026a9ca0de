#include "rules/b_rate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

namespace {

const std::string invalid_1 = "ERROR: THE B RATE IS INCORRECT, IT SHOULD BE $50, $35, OR $25,";
const std::string unless = "       (UNLESS THIS IS A SHORT FORM USED AS A CONTINUATION FORM)";
const std::string other_criminal = "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE";
const std::string not_compared_1 = "ERROR: THE B RATE HAS NOT BEEN COMPARED TO THE CASE CODES";
const std::string not_compared_2 = "       SINCE MORE THAN ONE OR NO CASE CODE WAS CHECKED";

// The place of the court code in the court-code table, as the court-code check finds it.
int court_code_position(const BuiltinTables& tables, const std::string& code) {
  for (int i = 1; i <= court_code_count; ++i)
    if (tables.court_codes[i] == code) return i;
  return 0;
}

std::vector<std::string> invalid_court(const std::string& code) {
  return {"WARNING: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT AN",
          "         INVALID COURT CODE (" + code + ") HAS BEEN ENTERED. THE",
          "         NON PROBATE COURT RATE WILL BE ASSUMED", sep};
}

std::vector<std::string> probate(const std::string& rate, const std::string& code) {
  return {other_criminal, "       B RATE IS " + rate + " DOLLARS. THE COURT CODE (" + code + ") IS",
          "       FOR A PROBATE COURT AND THE CORRECT RATE IS 35 DOLLARS", sep};
}

std::vector<std::string> non_probate(const std::string& rate) {
  return {other_criminal, "       B RATE IS " + rate + " DOLLARS. THE CORRECT RATE IS 25 DOLLARS", sep};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::string rate;
  std::vector<int> boxes;  // checked case-code boxes; their count is the case-code count
  std::string court_code;
  std::vector<std::string> expected;
};

std::vector<std::string> run(const Case& c) {
  RuleFixture f;
  f.set(field::b_rate, c.rate).set(field::court_code, c.court_code);
  for (int box : c.boxes) f.set(box, "X");
  f.ctx.case_code_count = static_cast<int>(c.boxes.size());
  f.ctx.court_code_position = court_code_position(f.tables, c.court_code);
  check_b_rate(f.ctx);
  return f.appended();
}

TEST(BRate, AllowedRatesAndRateByCaseType) {
  const std::vector<Case> cases = {
      {"50 for murder", "50", {field::murder_box}, "393", {}},
      {"35.00 for other non-criminal", "35.00", {field::other_non_criminal_box}, "393", {}},
      {"25 after a space for sdp or review", " 25", {field::sdp_or_review_box}, "393", {}},
      {"rounds to 35", "35.00004", {field::other_non_criminal_box}, "393", {}},
      {"35.001 is not 35",
       "35.001",
       {field::other_non_criminal_box},
       "393",
       {invalid_1, "       NOT $ 35.001", sep, "ERROR: THE OTHER NON-CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
        "       B RATE IS 35.001 DOLLARS. THE CORRECT RATE IS 35 DOLLARS", sep}},
      {"40 with two boxes",
       "40",
       {field::murder_box, field::other_criminal_box},
       "393",
       {invalid_1, "       NOT $ 40", sep, not_compared_1, not_compared_2, sep}},
      {"no box", "25", {}, "393", {not_compared_1, not_compared_2, sep}},
      {"empty rate for murder",
       "",
       {field::murder_box},
       "393",
       {invalid_1, "       NOT $ ", unless, sep, "ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE",
        "       B RATE IS  DOLLARS. THE CORRECT RATE IS 50 DOLLARS", sep}},
      {"dollar sign reads as 0",
       "$50",
       {field::murder_box},
       "393",
       {invalid_1, "       NOT $ $50", unless, sep, "ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE",
        "       B RATE IS $50 DOLLARS. THE CORRECT RATE IS 50 DOLLARS", sep}},
      {"tiny fraction rounds to 0 but is not 0",
       "0.00004",
       {field::c112_s12s_box},
       "393",
       {invalid_1, "       NOT $ 0.00004", sep, "ERROR: THE C.112,S.12s CASE CODE BOX IS CHECKED BUT THE",
        "       B RATE IS 0.00004 DOLLARS. THE CORRECT RATE IS 25 DOLLARS", sep}},
      {"35 for sdp or review",
       "35",
       {field::sdp_or_review_box},
       "393",
       {"ERROR: THE SDP OR REVIEW CASE CODE BOX IS CHECKED BUT THE",
        "       B RATE IS 35 DOLLARS. THE CORRECT RATE IS 25 DOLLARS", sep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c), c.expected);
  }
}

TEST(BRate, OtherCriminalRateDependsOnTheCourt) {
  const int oc = field::other_criminal_box;
  const std::vector<Case> cases = {
      {"probate 057 at 35", "35", {oc}, "057", {}},
      {"probate 70 at 35", "35", {oc}, "70", {}},
      {"probate with leading space", "35", {oc}, " 57", {}},
      {"probate with trailing space", "35", {oc}, "57 ", {}},
      {"probate at 25", "25", {oc}, "057", probate("25", "057")},
      {"probate quoted as stored", "  25", {oc}, " 68", probate("25", " 68")},
      {"048 is not probate", "25", {oc}, "048", {}},
      {"048 at 35", "35", {oc}, "048", non_probate("35")},
      {"superior court at 35", "35", {oc}, "469", non_probate("35")},
      {"empty court code", "25", {oc}, "", invalid_court("")},
      {"not in the table, in the probate range", "35", {oc}, "0057", invalid_court("0057") + non_probate("35")},
      {"71 not in the table", "35", {oc}, "71", invalid_court("71") + non_probate("35")},
      {"560 not in the table", "25", {oc}, "560", invalid_court("560")},
      {"invalid rate, invalid court",
       "40",
       {oc},
       "71",
       std::vector<std::string>{invalid_1, "       NOT $ 40", sep} + invalid_court("71") + non_probate("40")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c), c.expected);
  }
}

TEST(BRate, ProbateErrorNamesRateBoxAndCourt) {
  RuleFixture f;
  f.set(field::b_rate, "25").set(field::court_code, "60").set(field::other_criminal_box, "X");
  f.ctx.case_code_count = 1;
  f.ctx.court_code_position = court_code_position(f.tables, "60");
  check_b_rate(f.ctx);
  ASSERT_EQ(f.messages.records.size(), 2u);
  EXPECT_EQ(f.messages.records[1].entry->id, "b-rate.probate-court");
  EXPECT_EQ(f.messages.records[1].fields,
            (std::vector<int>{field::b_rate, field::other_criminal_box, field::court_code}));
}

TEST(BRate, RateTooLargeForTheFixedPointRaisesOverflow) {
  RuleFixture f;
  f.set(field::b_rate, "-1D15").set(field::murder_box, "X");
  f.ctx.case_code_count = 1;
  try {
    check_b_rate(f.ctx);
    FAIL() << "no failure raised";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, failure_code::overflow);
  }
  EXPECT_TRUE(f.appended().empty());
}

}  // namespace
