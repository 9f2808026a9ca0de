// Whole saved forms, loaded from their files and run through the rule sequence.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/rule_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The day the forms are checked on: the scripted platform's own date.
const std::string check_day = "03-05-1992";

// The groups checked here; other groups' messages are left out of the comparison.
bool from_these_groups(std::string_view id) {
  for (std::string_view prefix : {"dates.", "court.", "jury.", "case-codes.", "grid.", "hour-blocks.", "expenses."})
    if (id.starts_with(prefix)) return true;
  return false;
}

// The lines of the messages from the groups checked here, separators included.
Lines lines_of_these_groups(const MessageList& list) {
  Lines out;
  for (std::size_t i = 0; i < list.records.size(); ++i) {
    if (!from_these_groups(list.records[i].entry->id)) continue;
    int end = i + 1 < list.records.size() ? list.records[i + 1].first_line : list.next_line;
    for (int k = list.records[i].first_line; k < end; ++k) out.push_back(list.lines[k]);
  }
  return out;
}

TEST(WholeForms, CorrectMainFormGivesNoMessageFromTheseGroups) {
  RuleFixture f;
  EXPECT_EQ(check_form_file(f, "grid_correct_main.sav", check_day), 344);
  EXPECT_EQ(f.ctx.form_kind, FormKind::main_form);
  EXPECT_EQ(lines_of_these_groups(f.messages), Lines{});
  EXPECT_EQ(f.ctx.case_code_count, 1);
  EXPECT_NE(f.ctx.court_code_position, 0);
}

TEST(WholeForms, FaultyMainForm) {
  RuleFixture f;
  EXPECT_EQ(check_form_file(f, "grid_faulty_main.sav", check_day), 344);
  const std::string m10_last = "       WAS NOT PERFORMED PRIOR TO DATA CHECKING";
  const std::string m5_last = "         ARE GREATER THAN THE WARNING LEVEL ( 8 HOURS ) SELECTED";
  const std::string level = "         WARNING LEVEL ( 8 HOURS ) SELECTED";
  EXPECT_EQ(lines_of_these_groups(f.messages),
            (Lines{
                // line 2: November has 30 days
                "ERROR: THE DAY (31) IN THE DATE OF SERVICE (11/31/2026)", "       ON LINE NUMBER  2 IS INCORRECT", sep,
                // line 3: off the quarter hours, a comma, and totals that do not match
                "ERROR: THE HOURS (3.3) IN THE TRIAL", "       COLUMN FOR THE SERVICE DATE 11/17/2026 ON LINE NUMBER 3",
                "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep,
                "ERROR: THE HOURS (3.3) IN THE TOTAL A",
                "       COLUMN FOR THE SERVICE DATE 11/17/2026 ON LINE NUMBER 3",
                "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep,
                "ERROR: THE HOURS (1,5) IN THE INVESTIGATION",
                "       COLUMN FOR THE SERVICE DATE 11/17/2026 ON LINE NUMBER 3 ARE",
                "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT", sep,
                "ERROR: THE SUM OF THE HOURS IN THE GRID ( 3.3 ) DOESN'T EQUAL",
                "       THE TOTAL A AND B HOURS ( 4.8 ) FOR THE SERVICE DATE ",
                "       11/17/2026 ON LINE NUMBER 3. MOST LIKELY MATH (F6)", m10_last, sep,
                // line 4: waiting time
                "ERROR: THE WAIT TIME ( 1.5 )FOR THE SERVICE DATE ",
                "       12/01/2026 ON LINE NUMBER  4 EXCEEDS ONE HOUR", sep,
                // line 5: a long day
                "WARNING: THE HOURS (9) IN THE TRIAL", "         COLUMN FOR THE SERVICE DATE 12/08/2026 ON LINE NUMBER 5",
                m5_last, sep, "WARNING: THE HOURS (9) IN THE TOTAL A",
                "         COLUMN FOR THE SERVICE DATE 12/08/2026 ON LINE NUMBER 5", m5_last, sep,
                "WARNING: THE TOTAL A AND B HOURS ( 10 ) FOR THE SERVICE DATE ",
                "         12/08/2026 ON LINE NUMBER 5 ARE GREATER THAN THE", level, sep,
                "WARNING: THE SUM OF THE GRID HOURS ( 10 ) FOR THE SERVICE DATE",
                "         12/08/2026 ON LINE NUMBER 5 IS GREATER THAN THE", level, sep,
                // line 6: hours without a date
                "ERROR: THE MONTH () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  6 IS INCORRECT", sep,
                "ERROR: THE DAY () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  6 IS INCORRECT", sep,
                "ERROR: THE YEAR () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  6 IS INCORRECT", sep,
                // line 7: more than 24 hours, so no day-total warnings
                "WARNING: THE HOURS (14) IN THE TRIAL",
                "         COLUMN FOR THE SERVICE DATE 12/15/2026 ON LINE NUMBER 7", m5_last, sep,
                "WARNING: THE HOURS (14) IN THE TOTAL A",
                "         COLUMN FOR THE SERVICE DATE 12/15/2026 ON LINE NUMBER 7", m5_last, sep,
                "WARNING: THE HOURS (12) IN THE TOTAL B",
                "         COLUMN FOR THE SERVICE DATE 12/15/2026 ON LINE NUMBER 7", m5_last, sep,
                "ERROR: THE TOTAL A AND B HOURS ( 26 )FOR THE SERVICE DATE ",
                "       12/15/2026 ON LINE NUMBER  7 EXCEEDS 24 HOURS", sep,
                "ERROR: THE SUM OF THE HOURS IN THE GRID ( 26 )",
                "       IS GREATER THAN 24 HOURS FOR THE SERVICE DATE 12/15/2026", "       ON LINE NUMBER  7", sep,
                // line 8: negative hours
                "ERROR: THE HOURS (-1) IN THE PRE-TRIAL HEARING",
                "       COLUMN FOR THE SERVICE DATE 12/22/2026 ON LINE NUMBER 8", "       ARE LESS THAN 0.0", sep,
                "ERROR: THE HOURS (-1) IN THE TOTAL A", "       COLUMN FOR THE SERVICE DATE 12/22/2026 ON LINE NUMBER 8",
                "       ARE LESS THAN 0.0", sep,
                // line 9: a month typed and nothing else
                "ERROR: THE DAY () IN THE DATE OF SERVICE (1//)", "       ON LINE NUMBER  9 IS INCORRECT", sep,
                "ERROR: THE YEAR () IN THE DATE OF SERVICE (1//)", "       ON LINE NUMBER  9 IS INCORRECT", sep,
                // under the grid
                "ERROR: THE HOURS (34.2) IN THE ",
                "       TOTAL A HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep,
                "WARNING: THE NON TRAVEL EXPENSES ($ 30.00) ARE $25 OR GREATER.",
                "         CHECK THE POLICIES AND PROCEDURES MANUAL", sep}));
}

TEST(WholeForms, CorrectContinuationFormGivesNoMessage) {
  RuleFixture f;
  EXPECT_EQ(check_form_file(f, "grid_correct_continuation.sav", check_day), 810);
  EXPECT_EQ(f.ctx.form_kind, FormKind::continuation_form);
  EXPECT_EQ(f.appended(), Lines{});
}

TEST(WholeForms, FaultyContinuationForm) {
  RuleFixture f;
  EXPECT_EQ(check_form_file(f, "grid_faulty_continuation.sav", check_day), 810);
  EXPECT_EQ(f.appended(),
            (Lines{"ERROR: THE MONTH () IN THE FIRST ASSIGNMENT DATE (//)", "       IS INCORRECT", sep,
                   "ERROR: THE DAY () IN THE FIRST ASSIGNMENT DATE (//)", "       IS INCORRECT", sep,
                   "ERROR: THE YEAR () IN THE FIRST ASSIGNMENT DATE (//)", "       IS INCORRECT", sep,
                   "ERROR: THE DAY (29) IN THE DATE OF SERVICE (02/29/2027)", "       ON LINE NUMBER  2 IS INCORRECT",
                   sep, "ERROR: THE SUM OF THE HOURS IN THE GRID ( 3.25 ) DOESN'T EQUAL",
                   "       THE TOTAL A AND B HOURS ( 3.5 ) FOR THE SERVICE DATE ",
                   "       03/30/2027 ON LINE NUMBER 44. MOST LIKELY MATH (F6)",
                   "       WAS NOT PERFORMED PRIOR TO DATA CHECKING", sep, "ERROR: THE HOURS (-0.3) IN THE ",
                   "       TOTAL A HOURS BLOCK ARE LESS THAN 0.0", sep, "ERROR: THE HOURS (-0.3) IN THE ",
                   "       TOTAL A HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep}));
}

}  // namespace
