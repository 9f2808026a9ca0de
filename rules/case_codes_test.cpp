#include "rules/case_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "tests/support/rule_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string more_than_one = "ERROR: MORE THAN ONE CASE CODE BOX IS CHECKED, THE BOXES ARE -";

struct CaseCodesCase {
  const char* name;
  std::map<int, std::string> boxes;
  int count;
  Lines expected;
};

TEST(CheckCaseCodes, Table) {
  const CaseCodesCase cases[] = {
      {"none checked", {}, 0, {"ERROR: NO CASE CODE CHECKED", sep}},
      {"single spaces are unchecked",
       {{field::murder_box, " "}, {field::other_non_criminal_box, " "}},
       0,
       {"ERROR: NO CASE CODE CHECKED", sep}},
      {"one checked", {{field::sdp_or_review_box, "X"}}, 1, {}},
      {"two spaces count as checked", {{field::c112_s12s_box, "  "}}, 1, {}},
      {"first and last",
       {{field::murder_box, "X"}, {field::other_non_criminal_box, "x"}},
       2,
       {more_than_one, "MURDER; OTHER NON-CRIMINAL", sep}},
      {"list ends with a separator",
       {{field::other_criminal_box, "X"}, {field::sdp_or_review_box, "1"}},
       2,
       {more_than_one, "OTHER CRIMINAL; SDP OR REVIEW; ", sep}},
      {"all five, in field order",
       {{field::other_non_criminal_box, "X"},
        {field::c112_s12s_box, "X"},
        {field::sdp_or_review_box, "X"},
        {field::other_criminal_box, "X"},
        {field::murder_box, "X"}},
       5,
       {more_than_one, "MURDER; OTHER CRIMINAL; SDP OR REVIEW; C.112,S.12s; OTHER NON-CRIMINAL", sep}},
      {"fields between the boxes are not boxes", {{18, "X"}, {21, "X"}, {field::murder_box, "X"}}, 1, {}},
  };
  for (const CaseCodesCase& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    for (const auto& [k, text] : c.boxes) f.set(k, text);
    f.ctx.case_code_count = 9;
    check_case_codes(f.ctx);
    EXPECT_EQ(f.ctx.case_code_count, c.count);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(CheckCaseCodes, ListStartsAfreshAtEveryCheck) {
  RuleFixture f;
  f.set(field::other_criminal_box, "X").set(field::sdp_or_review_box, "X");
  check_case_codes(f.ctx);
  start_message_list(f.messages);
  check_case_codes(f.ctx);
  EXPECT_EQ(f.appended(), (Lines{more_than_one, "OTHER CRIMINAL; SDP OR REVIEW; ", sep}));
  ASSERT_EQ(f.messages.records.size(), 2u);  // the header and the message
  EXPECT_EQ(f.messages.records[1].entry->id, "case-codes.more-than-one");
  EXPECT_EQ(f.messages.records[1].fields, (std::vector<int>{field::other_criminal_box, field::sdp_or_review_box}));
}

}  // namespace
