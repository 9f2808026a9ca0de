#include "rules/assignment_dates.h"

#include <array>
#include <string_view>

#include "formdata/field_map.h"
#include "rules/date_parts.h"

namespace {

constexpr RecordedFields first_date_fields = recorded::fields(
    {field::first_assignment_month, field::first_assignment_day, field::first_assignment_year},
    "first assignment month, day, year");
constexpr RecordedFields second_date_fields = recorded::fields(
    {field::second_assignment_month, field::second_assignment_day, field::second_assignment_year},
    "second assignment month, day, year");

constexpr std::array messages{
    MessageEntry{"dates.first-assignment-month", first_date_fields,
                 "ERROR: THE MONTH ({month}) IN THE FIRST ASSIGNMENT DATE ({month}/{day}/{year})\n"
                 "       IS INCORRECT"},
    MessageEntry{"dates.first-assignment-day", first_date_fields,
                 "ERROR: THE DAY ({day}) IN THE FIRST ASSIGNMENT DATE ({month}/{day}/{year})\n"
                 "       IS INCORRECT"},
    MessageEntry{"dates.first-assignment-year", first_date_fields,
                 "ERROR: THE YEAR ({year}) IN THE FIRST ASSIGNMENT DATE ({month}/{day}/{year})\n"
                 "       IS INCORRECT"},
    MessageEntry{"dates.second-assignment-month", second_date_fields,
                 "ERROR: THE MONTH ({month}) IN THE SECOND ASSIGNMENT DATE ({month}/{day}/{year})\n"
                 "       IS INCORRECT"},
    MessageEntry{"dates.second-assignment-day", second_date_fields,
                 "ERROR: THE DAY ({day}) IN THE SECOND ASSIGNMENT DATE ({month}/{day}/{year})\n"
                 "       IS INCORRECT"},
    MessageEntry{"dates.second-assignment-year", second_date_fields,
                 "ERROR: THE YEAR ({year}) IN THE SECOND ASSIGNMENT DATE ({month}/{day}/{year})\n"
                 "       IS INCORRECT"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

struct AssignmentDate {
  int month_field, day_field, year_field;
  const MessageEntry& wrong_month;
  const MessageEntry& wrong_day;
  const MessageEntry& wrong_year;
  bool may_be_blank;  // a date left entirely blank is no error
};

constexpr AssignmentDate first_date{field::first_assignment_month,
                                    field::first_assignment_day,
                                    field::first_assignment_year,
                                    message("dates.first-assignment-month"),
                                    message("dates.first-assignment-day"),
                                    message("dates.first-assignment-year"),
                                    false};
constexpr AssignmentDate second_date{field::second_assignment_month,
                                     field::second_assignment_day,
                                     field::second_assignment_year,
                                     message("dates.second-assignment-month"),
                                     message("dates.second-assignment-day"),
                                     message("dates.second-assignment-year"),
                                     true};

void check_date(CheckContext& ctx, const AssignmentDate& date) {
  std::string_view month = ctx.form.field(date.month_field);
  std::string_view day = ctx.form.field(date.day_field);
  std::string_view year = ctx.form.field(date.year_field);
  DatePartClasses c = classify_date_parts(month, day, year);
  if (date.may_be_blank && c.sum() == all_parts_blank) return;
  Inserts parts = {{"month", month}, {"day", day}, {"year", year}};
  if (c.month != part_valid) append_message(ctx.messages, date.wrong_month, parts);
  if (c.day != part_valid) append_message(ctx.messages, date.wrong_day, parts);
  if (c.year != part_valid) append_message(ctx.messages, date.wrong_year, parts);
}

}  // namespace

std::span<const MessageEntry> assignment_date_messages() { return messages; }

void check_assignment_dates(CheckContext& ctx) {
  // Both form kinds keep the assignment dates in the same fields.
  check_date(ctx, first_date);
  check_date(ctx, second_date);
}
