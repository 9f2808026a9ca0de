#include "rules/case_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "tests/support/rule_fixture.h"

namespace {

const std::string more_than_one = "ERROR: MORE THAN ONE CASE STATUS CODE BOX IS CHECKED, THE BOXES ARE:";
const std::string fiscal_year = "       - END OF FISCAL YEAR";
const std::string interim = "       - INTERIM BILL";
const std::string disposed = "       - CASE DISPOSED THIS COURT, REMAINS OPEN ANOTHER TRIAL COURT";
const std::string trial_rep = "       - TRIAL REP CONCLUDED OR CASE TRANSFERED TO ANOTHER ATTORNEY";

struct Case {
  const char* name;
  std::vector<int> checked;
  std::vector<std::string> expected;
};

TEST(CaseStatus, ExactlyOneBoxChecked) {
  const int fy = field::end_of_fiscal_year_box;
  const int ib = field::interim_bill_box;
  const int cd = field::case_disposed_box;
  const int tr = field::trial_rep_concluded_box;
  const std::vector<Case> cases = {
      {"one box", {cd}, {}},
      {"none", {}, {"ERROR: NO CASE STATUS CODE CHECKED", sep}},
      {"interim and trial rep", {ib, tr}, {more_than_one, interim, trial_rep, sep}},
      {"three in table order", {tr, fy, cd}, {more_than_one, fiscal_year, disposed, trial_rep, sep}},
      {"all four", {fy, ib, cd, tr}, {more_than_one, fiscal_year, interim, disposed, trial_rep, sep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    for (int box : {fy, ib, cd, tr}) f.set(box, " ");
    for (int box : c.checked) f.set(box, "X");
    check_case_status(f.ctx);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(CaseStatus, TwoSpacesCountAsChecked) {
  RuleFixture f;
  f.set(field::interim_bill_box, "  ").set(field::end_of_fiscal_year_box, "x");
  check_case_status(f.ctx);
  EXPECT_EQ(f.appended(), (std::vector<std::string>{more_than_one, fiscal_year, interim, sep}));
  ASSERT_EQ(f.messages.records.size(), 2u);
  EXPECT_EQ(f.messages.records[1].entry->id, "case-status.more-than-one");
  EXPECT_EQ(f.messages.records[1].fields, (std::vector<int>{field::end_of_fiscal_year_box, field::interim_bill_box}));
}

}  // namespace
