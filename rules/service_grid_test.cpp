#include "rules/service_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/field_map.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Hour columns by number (1..15), as on the form.
constexpr int pre_trial = 1;
constexpr int total_a = 7;
constexpr int waiting = 8;
constexpr int client_interview = 9;
constexpr int total_b = 15;

struct ServiceLine {
  std::string month, day, year;
  std::map<int, std::string> hours;  // column -> text
};

// The field of a grid line's cell; offset 0..2 are month, day, year, 3..17 the hour columns.
int grid_field(FormKind kind, int line, int offset) {
  int first = kind == FormKind::continuation_form ? field::continuation_grid_first : field::main_grid_first;
  return first + field::grid_line_width * (line - 1) + offset;
}

int hour_field(FormKind kind, int line, int column) {
  return grid_field(kind, line, field::grid_first_column + column - 1);
}

void set_line(RuleFixture& f, int line, const ServiceLine& s) {
  FormKind kind = f.ctx.form_kind;
  f.set(grid_field(kind, line, field::grid_month), s.month);
  f.set(grid_field(kind, line, field::grid_day), s.day);
  f.set(grid_field(kind, line, field::grid_year), s.year);
  for (const auto& [column, text] : s.hours) f.set(hour_field(kind, line, column), text);
}

struct GridCase {
  const char* name;
  int line;
  ServiceLine service;
  Lines expected;
  Fixed warning_level = whole(8);
};

const std::string m10_last = "       WAS NOT PERFORMED PRIOR TO DATA CHECKING";

void run_cases(const std::vector<GridCase>& cases) {
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    f.ctx.warning_level = c.warning_level;
    set_line(f, c.line, c.service);
    check_service_grid(f.ctx);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(CheckServiceGrid, EmptyGridGivesNoMessage) {
  for (FormKind kind : {FormKind::main_form, FormKind::continuation_form}) {
    RuleFixture f;
    f.ctx.form_kind = kind;
    check_service_grid(f.ctx);
    EXPECT_EQ(f.appended(), Lines{});
  }
}

TEST(CheckServiceGrid, CellsAndSums) {
  run_cases({
      {"balanced line", 1, {"3", "15", "92", {{pre_trial, "2.5"}, {total_a, "2.5"}}}, {}},
      {"TOTAL A missing",
       1,
       {"3", "15", "92", {{pre_trial, "2.5"}}},
       {"ERROR: THE SUM OF THE HOURS IN THE GRID ( 2.5 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( 0 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep}},
      {"a total alone counts in the line sum",
       1,
       {"3", "15", "92", {{total_a, "5"}}},
       {"ERROR: THE SUM OF THE HOURS IN THE GRID ( 0 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( 5 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep}},
      {"24 passes", 1, {"3", "15", "92", {{pre_trial, "24"}, {total_a, "24"}}}, {}, whole(24)},
      {"above 24, a serious day",
       2,
       {"3", "16", "92", {{pre_trial, "24.25"}, {total_a, "24.25"}}},
       {"ERROR: THE HOURS (24.25) IN THE PRE-TRIAL HEARING",
        "       COLUMN FOR THE SERVICE DATE 3/16/92 ON LINE NUMBER 2", "       EXCEED 24 HOURS", sep,
        "ERROR: THE HOURS (24.25) IN THE TOTAL A",
        "       COLUMN FOR THE SERVICE DATE 3/16/92 ON LINE NUMBER 2", "       EXCEED 24 HOURS", sep,
        "ERROR: THE TOTAL A AND B HOURS ( 24.25 )FOR THE SERVICE DATE ",
        "       3/16/92 ON LINE NUMBER  2 EXCEEDS 24 HOURS", sep,
        "ERROR: THE SUM OF THE HOURS IN THE GRID ( 24.25 )",
        "       IS GREATER THAN 24 HOURS FOR THE SERVICE DATE 3/16/92", "       ON LINE NUMBER  2", sep}},
      {"below zero still adds to the sum",
       1,
       {"3", "15", "92", {{client_interview, "-1"}, {total_b, "-1"}}},
       {"ERROR: THE HOURS (-1) IN THE CLIENT INTERVIEW",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1", "       ARE LESS THAN 0.0", sep,
        "ERROR: THE HOURS (-1) IN THE TOTAL B",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1", "       ARE LESS THAN 0.0", sep}},
      {"not in quarter hours",
       1,
       {"3", "15", "92", {{pre_trial, "1.3"}, {total_a, "1.3"}}},
       {"ERROR: THE HOURS (1.3) IN THE PRE-TRIAL HEARING",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep,
        "ERROR: THE HOURS (1.3) IN THE TOTAL A", "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep}},
      {"rounded to four decimals before the quarter-hour test",
       1,
       {"3", "15", "92", {{pre_trial, "2.00001"}, {2, "2.0001"}, {total_a, "4.00011"}}},
       {"ERROR: THE HOURS (2.0001) IN THE COURT CONF W/JUDGE",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep,
        "ERROR: THE HOURS (4.00011) IN THE TOTAL A",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep}},
      {"a comma makes a cell non-numeric and it adds nothing",
       1,
       {"3", "15", "92", {{pre_trial, "1,5"}, {total_a, "1"}}},
       {"ERROR: THE HOURS (1,5) IN THE PRE-TRIAL HEARING",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1 ARE",
        "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT", sep,
        "ERROR: THE SUM OF THE HOURS IN THE GRID ( 0 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( 1 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep}},
      {"1-2 is numeric with the value 1", 1, {"3", "15", "92", {{pre_trial, "1-2"}, {total_a, "1"}}}, {}},
      {"the bytes at both ends, 0 and 255, are not numeric",
       1,
       {"3", "15", "92", {{pre_trial, std::string(1, '\0')}, {2, "\xff"}}},
       {"ERROR: THE HOURS (" + std::string(1, '\0') + ") IN THE PRE-TRIAL HEARING",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1 ARE",
        "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT", sep,
        "ERROR: THE HOURS (\xff) IN THE COURT CONF W/JUDGE",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1 ARE",
        "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT", sep}},
      {"non-numeric total still counts in A+B",
       1,
       {"3", "15", "92", {{pre_trial, "5"}, {total_a, "5x"}}},
       {"ERROR: THE HOURS (5x) IN THE TOTAL A", "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1 ARE",
        "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT", sep,
        "ERROR: THE SUM OF THE HOURS IN THE GRID ( 0 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( 5 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep}},
      {"A+B is rounded once, after adding",
       1,
       {"3", "15", "92", {{total_a, "0.00004"}, {total_b, "0.00004"}}},
       {"ERROR: THE SUM OF THE HOURS IN THE GRID (-.0001 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( .0001 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep}},
  });
}

TEST(CheckServiceGrid, WarningLevel) {
  run_cases({
      {"equal to the warning level passes", 1, {"3", "15", "92", {{pre_trial, "8"}, {total_a, "8"}}}, {}},
      {"above the warning level",
       1,
       {"3", "15", "92", {{pre_trial, "8.25"}, {total_a, "8.25"}}},
       {"WARNING: THE HOURS (8.25) IN THE PRE-TRIAL HEARING",
        "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "         ARE GREATER THAN THE WARNING LEVEL ( 8 HOURS ) SELECTED", sep,
        "WARNING: THE HOURS (8.25) IN THE TOTAL A", "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "         ARE GREATER THAN THE WARNING LEVEL ( 8 HOURS ) SELECTED", sep,
        "WARNING: THE TOTAL A AND B HOURS ( 8.25 ) FOR THE SERVICE DATE ",
        "         3/15/92 ON LINE NUMBER 1 ARE GREATER THAN THE", "         WARNING LEVEL ( 8 HOURS ) SELECTED", sep,
        "WARNING: THE SUM OF THE GRID HOURS ( 8.25 ) FOR THE SERVICE DATE",
        "         3/15/92 ON LINE NUMBER 1 IS GREATER THAN THE", "         WARNING LEVEL ( 8 HOURS ) SELECTED", sep}},
      {"day totals above the warning level, cells below it",
       1,
       {"3", "15", "92", {{pre_trial, "6"}, {client_interview, "4"}, {total_a, "6"}, {total_b, "4"}}},
       {"WARNING: THE TOTAL A AND B HOURS ( 10 ) FOR THE SERVICE DATE ",
        "         3/15/92 ON LINE NUMBER 1 ARE GREATER THAN THE", "         WARNING LEVEL ( 8 HOURS ) SELECTED", sep,
        "WARNING: THE SUM OF THE GRID HOURS ( 10 ) FOR THE SERVICE DATE",
        "         3/15/92 ON LINE NUMBER 1 IS GREATER THAN THE", "         WARNING LEVEL ( 8 HOURS ) SELECTED", sep}},
      {"a fractional warning level is quoted as number text",
       1,
       {"3", "15", "92", {{pre_trial, "1"}, {total_a, "1"}}},
       {"WARNING: THE HOURS (1) IN THE PRE-TRIAL HEARING",
        "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "         ARE GREATER THAN THE WARNING LEVEL ( .5 HOURS ) SELECTED", sep,
        "WARNING: THE HOURS (1) IN THE TOTAL A", "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "         ARE GREATER THAN THE WARNING LEVEL ( .5 HOURS ) SELECTED", sep,
        "WARNING: THE TOTAL A AND B HOURS ( 1 ) FOR THE SERVICE DATE ",
        "         3/15/92 ON LINE NUMBER 1 ARE GREATER THAN THE", "         WARNING LEVEL ( .5 HOURS ) SELECTED", sep,
        "WARNING: THE SUM OF THE GRID HOURS ( 1 ) FOR THE SERVICE DATE",
        "         3/15/92 ON LINE NUMBER 1 IS GREATER THAN THE", "         WARNING LEVEL ( .5 HOURS ) SELECTED", sep},
       Fixed{5000}},
  });
}

TEST(CheckServiceGrid, DayTotalsInOrderAndTheSeriousErrorMarker) {
  const std::string m5_tail = "         ARE GREATER THAN THE WARNING LEVEL ( 8 HOURS ) SELECTED";
  run_cases({
      {"both sums above 24: no difference and no warnings",
       1,
       {"3", "15", "92", {{pre_trial, "20"}, {client_interview, "5"}, {total_a, "20"}, {total_b, "5"}}},
       {"WARNING: THE HOURS (20) IN THE PRE-TRIAL HEARING",
        "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1", m5_tail, sep,
        "WARNING: THE HOURS (20) IN THE TOTAL A", "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        m5_tail, sep, "ERROR: THE TOTAL A AND B HOURS ( 25 )FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER  1 EXCEEDS 24 HOURS", sep, "ERROR: THE SUM OF THE HOURS IN THE GRID ( 25 )",
        "       IS GREATER THAN 24 HOURS FOR THE SERVICE DATE 3/15/92", "       ON LINE NUMBER  1", sep}},
      {"A+B above 24 suppresses the grid-sum warning",
       1,
       {"3", "15", "92", {{pre_trial, "10"}, {total_a, "20"}, {total_b, "5"}}},
       {"WARNING: THE HOURS (10) IN THE PRE-TRIAL HEARING",
        "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1", m5_tail, sep,
        "WARNING: THE HOURS (20) IN THE TOTAL A", "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        m5_tail, sep, "ERROR: THE TOTAL A AND B HOURS ( 25 )FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER  1 EXCEEDS 24 HOURS", sep,
        "ERROR: THE SUM OF THE HOURS IN THE GRID ( 10 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( 25 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep}},
      {"grid sum above 24 suppresses the A+B warning",
       1,
       {"3", "15", "92", {{pre_trial, "20"}, {client_interview, "5"}, {total_a, "10"}}},
       {"WARNING: THE HOURS (20) IN THE PRE-TRIAL HEARING",
        "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1", m5_tail, sep,
        "WARNING: THE HOURS (10) IN THE TOTAL A", "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        m5_tail, sep, "ERROR: THE SUM OF THE HOURS IN THE GRID ( 25 )",
        "       IS GREATER THAN 24 HOURS FOR THE SERVICE DATE 3/15/92", "       ON LINE NUMBER  1", sep,
        "ERROR: THE SUM OF THE HOURS IN THE GRID ( 25 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( 10 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep}},
      {"a difference alone leaves both warnings",
       1,
       {"3", "15", "92", {{pre_trial, "9"}, {total_a, "10"}}},
       {"WARNING: THE HOURS (9) IN THE PRE-TRIAL HEARING",
        "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1", m5_tail, sep,
        "WARNING: THE HOURS (10) IN THE TOTAL A", "         COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        m5_tail, sep, "ERROR: THE SUM OF THE HOURS IN THE GRID ( 9 ) DOESN'T EQUAL",
        "       THE TOTAL A AND B HOURS ( 10 ) FOR THE SERVICE DATE ",
        "       3/15/92 ON LINE NUMBER 1. MOST LIKELY MATH (F6)", m10_last, sep,
        "WARNING: THE TOTAL A AND B HOURS ( 10 ) FOR THE SERVICE DATE ",
        "         3/15/92 ON LINE NUMBER 1 ARE GREATER THAN THE", "         WARNING LEVEL ( 8 HOURS ) SELECTED", sep,
        "WARNING: THE SUM OF THE GRID HOURS ( 9 ) FOR THE SERVICE DATE",
        "         3/15/92 ON LINE NUMBER 1 IS GREATER THAN THE", "         WARNING LEVEL ( 8 HOURS ) SELECTED", sep}},
  });
}

TEST(CheckServiceGrid, WaitingTime) {
  run_cases({
      {"one hour passes", 1, {"3", "15", "92", {{waiting, "1"}, {total_b, "1"}}}, {}},
      {"above one hour",
       1,
       {"3", "15", "92", {{waiting, "1.25"}, {total_b, "1.25"}}},
       {"ERROR: THE WAIT TIME ( 1.25 )FOR THE SERVICE DATE ", "       3/15/92 ON LINE NUMBER  1 EXCEEDS ONE HOUR",
        sep}},
      {"a space before it, and decimals that round",
       1,
       {"3", "15", "92", {{waiting, " 1.00005"}, {total_b, "1.0001"}}},
       {"ERROR: THE HOURS ( 1.00005) IN THE WAITING, CONT., DEFAULT, WITHDRAWAL",
        "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep,
        "ERROR: THE HOURS (1.0001) IN THE TOTAL B", "       COLUMN FOR THE SERVICE DATE 3/15/92 ON LINE NUMBER 1",
        "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS", sep,
        "ERROR: THE WAIT TIME ( 1.0001 )FOR THE SERVICE DATE ", "       3/15/92 ON LINE NUMBER  1 EXCEEDS ONE HOUR",
        sep}},
  });
}

TEST(CheckServiceGrid, DateOfService) {
  run_cases({
      {"hours without a date",
       4,
       {"", "", "", {{client_interview, "1"}, {total_b, "1"}}},
       {"ERROR: THE MONTH () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  4 IS INCORRECT", sep,
        "ERROR: THE DAY () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  4 IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  4 IS INCORRECT", sep}},
      {"zeros show no hours", 3, {"", "", "", {{pre_trial, "0"}, {2, "0.00"}, {3, " - "}, {4, "."}}}, {}},
      {"a digit shows hours although it rounds away",
       2,
       {"", "", "", {{pre_trial, "0.00001"}}},
       {"ERROR: THE MONTH () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  2 IS INCORRECT", sep,
        "ERROR: THE DAY () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  2 IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  2 IS INCORRECT", sep}},
      {"a month alone asks for day and year",
       5,
       {"5", "", "", {}},
       {"ERROR: THE DAY () IN THE DATE OF SERVICE (5//)", "       ON LINE NUMBER  5 IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE DATE OF SERVICE (5//)", "       ON LINE NUMBER  5 IS INCORRECT", sep}},
      {"a date of single spaces without hours needs none", 6, {" ", " ", " ", {}}, {}},
      {"a wrong day",
       1,
       {"4", "31", "92", {{pre_trial, "1"}, {total_a, "1"}}},
       {"ERROR: THE DAY (31) IN THE DATE OF SERVICE (4/31/92)", "       ON LINE NUMBER  1 IS INCORRECT", sep}},
      {"a letter shows hours: cell message first, then the date",
       16,
       {"", "", "", {{pre_trial, "x"}}},
       {"ERROR: THE HOURS (x) IN THE PRE-TRIAL HEARING", "       COLUMN FOR THE SERVICE DATE // ON LINE NUMBER 16 ARE",
        "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT", sep,
        "ERROR: THE MONTH () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  16 IS INCORRECT", sep,
        "ERROR: THE DAY () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  16 IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  16 IS INCORRECT", sep}},
  });
}

TEST(CheckServiceGrid, MessagesOfALineComeBeforeTheNextLine) {
  RuleFixture f;
  set_line(f, 2, {"3", "16", "92", {{pre_trial, "1.1"}, {total_a, "1.25"}}});
  set_line(f, 1, {"3", "15", "92", {{waiting, "2"}, {total_b, "2"}}});
  check_service_grid(f.ctx);
  ASSERT_EQ(f.messages.records.size(), 4u);  // the header and three messages
  EXPECT_EQ(f.messages.records[1].entry->id, "grid.wait-over-1");
  EXPECT_EQ(f.messages.records[1].grid_line, 1);
  EXPECT_EQ(f.messages.records[1].fields, std::vector<int>{hour_field(FormKind::main_form, 1, waiting)});
  EXPECT_EQ(f.messages.records[2].entry->id, "grid.not-quarter-hour");
  EXPECT_EQ(f.messages.records[2].grid_line, 2);
  EXPECT_EQ(f.messages.records[2].fields, std::vector<int>{hour_field(FormKind::main_form, 2, pre_trial)});
  EXPECT_EQ(f.messages.records[3].entry->id, "grid.sum-not-equal");
  EXPECT_EQ(f.messages.records[3].fields.size(), 15u);
  EXPECT_EQ(f.messages.records[3].entry->severity, Severity::error);
}

TEST(CheckServiceGrid, MainFormGridEndsAtLineSixteen) {
  RuleFixture f;
  // The field after line 16 is the TOTAL A hour block, not a grid cell.
  ASSERT_EQ(grid_field(FormKind::main_form, 17, field::grid_month), field::total_a_block);
  set_line(f, 17, {"x", "x", "x", {{pre_trial, "x"}}});
  check_service_grid(f.ctx);
  EXPECT_EQ(f.appended(), Lines{});
}

TEST(CheckServiceGrid, ContinuationFormLineFortyFour) {
  RuleFixture f;
  f.ctx.form_kind = FormKind::continuation_form;
  ASSERT_EQ(grid_field(FormKind::continuation_form, 44, field::grid_month), 785);
  ASSERT_EQ(hour_field(FormKind::continuation_form, 44, total_b), 802);
  set_line(f, 44, {"", "", "", {{waiting, "1.5"}, {total_b, "1.5"}}});
  check_service_grid(f.ctx);
  EXPECT_EQ(f.appended(),
            (Lines{"ERROR: THE MONTH () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  44 IS INCORRECT", sep,
                   "ERROR: THE DAY () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  44 IS INCORRECT", sep,
                   "ERROR: THE YEAR () IN THE DATE OF SERVICE (//)", "       ON LINE NUMBER  44 IS INCORRECT", sep,
                   "ERROR: THE WAIT TIME ( 1.5 )FOR THE SERVICE DATE ",
                   "       // ON LINE NUMBER  44 EXCEEDS ONE HOUR", sep}));
  ASSERT_EQ(f.messages.records.size(), 5u);
  EXPECT_EQ(f.messages.records[1].fields, (std::vector<int>{785, 786, 787}));
  EXPECT_EQ(f.messages.records[4].fields, std::vector<int>{hour_field(FormKind::continuation_form, 44, waiting)});
  EXPECT_EQ(f.messages.records[4].grid_line, 44);
}

TEST(CheckServiceGrid, CellTooLargeRaisesOverflow) {
  RuleFixture f;
  set_line(f, 1, {"3", "15", "92", {{pre_trial, "1000000000000000"}}});
  try {
    check_service_grid(f.ctx);
    FAIL() << "no failure raised";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, failure_code::overflow);
  }
}

}  // namespace

// Whole saved forms, loaded from their files and run through the rule sequence.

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
