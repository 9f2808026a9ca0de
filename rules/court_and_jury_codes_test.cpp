#include "rules/court_and_jury_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "tests/support/rule_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct CourtCase {
  std::string code;
  int position;
};

TEST(CheckCourtAndJuryCodes, CourtCodesInTheTable) {
  const CourtCase cases[] = {
      {"393", 1},  {"048", 2},   {"646", 110}, {" 48", 111}, {" 70", 125},
      {"48 ", 126}, {"70 ", 140}, {"48", 141},  {"70", 155},  {"057", 88},
  };
  for (const CourtCase& c : cases) {
    SCOPED_TRACE("[" + c.code + "]");
    RuleFixture f;
    f.set(field::court_code, c.code).set(field::jury_code, "J");
    check_court_and_jury_codes(f.ctx);
    EXPECT_EQ(f.ctx.court_code_position, c.position);
    EXPECT_EQ(f.appended(), Lines{});
  }
}

TEST(CheckCourtAndJuryCodes, EveryTwoDigitCodeInItsFourSpellings) {
  for (int code : {48, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70}) {
    std::string digits = std::to_string(code);
    for (const std::string& spelling : {"0" + digits, " " + digits, digits + " ", digits}) {
      SCOPED_TRACE("[" + spelling + "]");
      RuleFixture f;
      f.set(field::court_code, spelling);
      check_court_and_jury_codes(f.ctx);
      EXPECT_NE(f.ctx.court_code_position, 0);
      EXPECT_EQ(f.appended(), Lines{});
    }
  }
}

TEST(CheckCourtAndJuryCodes, CourtCodesNotInTheTable) {
  for (const std::string code : {"", "999", "  48", "0048", "393 ", "555", " 393", "71", "48x", "4 8"}) {
    SCOPED_TRACE("[" + code + "]");
    RuleFixture f;
    f.set(field::court_code, code);
    f.ctx.court_code_position = 7;  // left from an earlier check
    check_court_and_jury_codes(f.ctx);
    EXPECT_EQ(f.ctx.court_code_position, 0);
    EXPECT_EQ(f.appended(), (Lines{"ERROR: \"" + code + "\" IS NOT A VALID COURT CODE", sep}));
  }
}

TEST(CheckCourtAndJuryCodes, JuryCodes) {
  const std::string invalid_tail = "\" IS NOT A \"J\" OR A <SPACE>";
  struct JuryCase {
    std::string code;
    Lines expected;
  };
  const JuryCase cases[] = {
      {"J", {}},
      {" ", {}},
      {"", {}},
      {"j", {"WARNING: JURY CODE IS A SMALL CASE \"j\"", sep}},
      {"  ", {"ERROR: JURY CODE \"  " + invalid_tail, sep}},
      {"JJ", {"ERROR: JURY CODE \"JJ" + invalid_tail, sep}},
      {"N", {"ERROR: JURY CODE \"N" + invalid_tail, sep}},
      {"J ", {"ERROR: JURY CODE \"J " + invalid_tail, sep}},
      {" j", {"ERROR: JURY CODE \" j" + invalid_tail, sep}},
  };
  for (const JuryCase& c : cases) {
    SCOPED_TRACE("[" + c.code + "]");
    RuleFixture f;
    f.set(field::court_code, "484").set(field::jury_code, c.code);
    check_court_and_jury_codes(f.ctx);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(CheckCourtAndJuryCodes, CourtMessageComesBeforeJuryMessage) {
  RuleFixture f;
  f.set(field::court_code, "999").set(field::jury_code, "j");
  check_court_and_jury_codes(f.ctx);
  EXPECT_EQ(f.appended(), (Lines{"ERROR: \"999\" IS NOT A VALID COURT CODE", sep,
                                 "WARNING: JURY CODE IS A SMALL CASE \"j\"", sep}));
  ASSERT_EQ(f.messages.records.size(), 3u);  // the header and the two messages
  EXPECT_EQ(f.messages.records[1].entry->id, "court.invalid-code");
  EXPECT_EQ(f.messages.records[1].fields, std::vector<int>{field::court_code});
  EXPECT_EQ(f.messages.records[2].entry->id, "jury.small-j");
  EXPECT_EQ(f.messages.records[2].fields, std::vector<int>{field::jury_code});
  EXPECT_EQ(f.messages.records[2].entry->severity, Severity::warning);
}

}  // namespace
