#include "batch/batch_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch/text_report.h"
#include "tests/support/fixed_of.h"

TEST(BatchArguments, Parsing) {
  struct Case {
    std::vector<std::string_view> args;
    BatchAction action;
    double level = 8;
    std::string today = "";
    std::vector<std::string_view> files = {};
  } cases[] = {
      {{"a.sav"}, BatchAction::check, 8, "", {"a.sav"}},
      {{"--warning-level", "10.5", "a", "b"}, BatchAction::check, 10.5, "", {"a", "b"}},
      {{"--warning-level=0", "a"}, BatchAction::check, 0, "", {"a"}},
      {{"a", "--warning-level", "24"}, BatchAction::check, 24, "", {"a"}},
      {{"--warning-level", ".25", "a"}, BatchAction::check, 0.25, "", {"a"}},
      {{"--today", "02-29-2024", "a"}, BatchAction::check, 8, "02-29-2024", {"a"}},
      {{"--today=12-31-1999", "--format", "text", "a"}, BatchAction::check, 8, "12-31-1999", {"a"}},
      {{"--", "--today", "-"}, BatchAction::check, 8, "", {"--today", "-"}},
      {{"--warn", "10.5", "--to=12-31-1999", "a"}, BatchAction::check, 10.5, "12-31-1999", {"a"}},
      {{"-"}, BatchAction::check, 8, "", {"-"}},
      {{"a", "-h"}, BatchAction::help},
      {{"--list-fields", "a"}, BatchAction::list_fields},
      {{"a", "--help"}, BatchAction::help},
      {{"--version", "--bad"}, BatchAction::version},
      {{}, BatchAction::usage_error},
      {{"--warning-level", "8"}, BatchAction::usage_error},
      {{"--warning-level"}, BatchAction::usage_error},
      {{"--warning-level", "abc", "a"}, BatchAction::usage_error},
      {{"--warning-level", "8h", "a"}, BatchAction::usage_error},
      {{"--warning-level", "25", "a"}, BatchAction::usage_error},
      {{"--warning-level", "-1", "a"}, BatchAction::usage_error},
      {{"--warning-level=", "a"}, BatchAction::usage_error},
      {{"--today", "2-29-2023", "a"}, BatchAction::usage_error},
      {{"--format", "xml", "a"}, BatchAction::usage_error},
      {{"-x", "a"}, BatchAction::usage_error},
      {{"--verbose", "a"}, BatchAction::usage_error},
  };
  for (const Case& c : cases) {
    std::string name;
    for (std::string_view a : c.args) name += "[" + std::string(a) + "]";
    SCOPED_TRACE(name);
    BatchArguments parsed = parse_batch_arguments(c.args);
    EXPECT_EQ(parsed.action, c.action);
    if (c.action == BatchAction::usage_error) {
      EXPECT_FALSE(parsed.error.empty());
    }
    if (c.action != BatchAction::check) continue;
    EXPECT_EQ(parsed.options.warning_level, fixed_of(c.level));
    EXPECT_EQ(parsed.options.today, c.today);
    EXPECT_EQ(parsed.options.files, c.files);
    EXPECT_EQ(parsed.options.format, &text_report_format);
  }
}

TEST(BatchArguments, WarningLevelsAndDates) {
  EXPECT_EQ(parse_warning_level("8"), whole(8));
  EXPECT_EQ(parse_warning_level("+7.5"), fixed_of(7.5));
  EXPECT_EQ(parse_warning_level("24.00001"), whole(24));  // stored with four decimals
  for (const char* bad : {"", ".", "+", "24.0001", "1e1", "1,5", " 8", "8 ", "99999999999999999999", "-0.5"})
    EXPECT_EQ(parse_warning_level(bad), std::nullopt) << "[" << bad << "]";
  // A date MM-DD-YYYY that exists in the calendar, and what is not one.
  auto today_is_taken = [](std::string_view date) {
    std::vector<std::string_view> args = {"--today", date, "a"};
    return parse_batch_arguments(args).action == BatchAction::check;
  };
  for (const char* good : {"01-01-2026", "02-29-2024", "02-29-2000", "12-31-9999", "04-30-2026"})
    EXPECT_TRUE(today_is_taken(good)) << good;
  for (const char* bad : {"02-29-2023", "02-29-1900", "04-31-2026", "13-01-2026", "00-10-2026", "01-00-2026",
                          "1-1-2026", "01/01/2026", "01-01-26", "01-01-0000", "ab-cd-efgh", "01-01-2026 "})
    EXPECT_FALSE(today_is_taken(bad)) << bad;
}

// A date that does not exist is refused with the reason; one of another form with the form.
TEST(BatchArguments, ADateThatDoesNotExistIsRefusedWithTheReason) {
  struct Case {
    const char* date;
    std::string error;
  } cases[] = {
      {"02-30-2026", "the date '02-30-2026' does not exist: February has no day 30"},
      {"02-29-2026", "the date '02-29-2026' does not exist: February has no day 29 in 2026, which is not a leap year"},
      {"02-29-1900", "the date '02-29-1900' does not exist: February has no day 29 in 1900, which is not a leap year"},
      {"04-31-2026", "the date '04-31-2026' does not exist: April has no day 31"},
      {"12-32-2026", "the date '12-32-2026' does not exist: December has no day 32"},
      {"13-01-2026", "the date '13-01-2026' does not exist: there is no month 13"},
      {"00-10-2026", "the date '00-10-2026' does not exist: there is no month 0"},
      {"01-00-2026", "the date '01-00-2026' does not exist: there is no day 0"},
      {"01-01-0000", "the date '01-01-0000' does not exist: there is no year 0"},
      {"2-28-2026", "the date must be a date MM-DD-YYYY, not '2-28-2026'"},
      {"02/28/2026", "the date must be a date MM-DD-YYYY, not '02/28/2026'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    std::vector<std::string_view> args = {"--today", c.date, "a.sav"};
    BatchArguments parsed = parse_batch_arguments(args);
    EXPECT_EQ(parsed.action, BatchAction::usage_error);
    EXPECT_EQ(parsed.error, c.error);
  }
  for (const char* date : {"02-29-2024", "02-29-2000", "02-28-2026", "12-31-2026"})
    EXPECT_EQ(calendar_date_problem(date), "") << date;
}

// What is wrong with an option is said as bxq-print says it.
TEST(BatchArguments, OptionErrorsInTheWordsOfEveryProgram) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"--verbose", "a"}, "unknown option --verbose"},
      {{"-x", "a"}, "unknown option -x"},
      {{"a", "--today"}, "--today needs a value"},
      {{"--help=me"}, "--help takes no value"},
      {{"--list", "a"}, "ambiguous option --list: --list-messages or --list-fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(parse_batch_arguments(c.args).error, c.error);
  }
}
