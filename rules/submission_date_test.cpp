#include "rules/submission_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

namespace {

const std::string second_line = "         FORM AUTOMATICALLY INSERTS THE CURRENT COMPUTER DATE";
const std::string fourth_line = "         DATE, PLEASE ENTER IT MANUALLY IN THE SUBMISSION DATE FIELD";

struct Case {
  const char* name;
  std::string submitted;
  std::string today;
  std::string first_line;
  std::string third_line;
};

TEST(SubmissionDate, WarningShowsTheFormDateAndToday) {
  const std::vector<Case> cases = {
      {"typed date, day without its zero", "03-05-2024", "03-05-2024",
       "WARNING: THE SUBMISSION DATE ON YOUR FORM IS 03-05-2024. BXQ",
       "         (MAR 5, 2024) ON A BLANK FORM. IF YOU WANT A DIFFERENT"},
      {"lower case after leading spaces, trailing kept", "  jan 5, 2024 ", "01-10-2024",
       "WARNING: THE SUBMISSION DATE ON YOUR FORM IS JAN 5, 2024 . BXQ",
       "         (JAN 10, 2024) ON A BLANK FORM. IF YOU WANT A DIFFERENT"},
      {"empty field", "", "12-01-1999", "WARNING: THE SUBMISSION DATE ON YOUR FORM IS . BXQ",
       "         (DEC 1, 1999) ON A BLANK FORM. IF YOU WANT A DIFFERENT"},
      {"code page 437 letters upper-cased", "f\x82v 3", "02-28-2025",
       "WARNING: THE SUBMISSION DATE ON YOUR FORM IS F\x90V 3. BXQ",
       "         (FEB 28, 2025) ON A BLANK FORM. IF YOU WANT A DIFFERENT"},
      {"october", "x", "10-31-2023", "WARNING: THE SUBMISSION DATE ON YOUR FORM IS X. BXQ",
       "         (OCT 31, 2023) ON A BLANK FORM. IF YOU WANT A DIFFERENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    f.set(field::submission_date, c.submitted);
    f.ctx.today = c.today;
    check_submission_date(f.ctx);
    EXPECT_EQ(f.appended(), (std::vector<std::string>{c.first_line, second_line, c.third_line, fourth_line, sep}));
  }
}

TEST(SubmissionDate, MonthOutsideTheYearRaisesBadIndex) {
  for (const char* today : {"13-01-2024", "00-01-2024", ""}) {
    SCOPED_TRACE(today);
    RuleFixture f;
    f.ctx.today = today;
    try {
      check_submission_date(f.ctx);
      FAIL() << "no failure raised";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, failure_code::subscript_out_of_range);
    }
    EXPECT_TRUE(f.appended().empty());
  }
}

}  // namespace
