#include "rules/assignment_dates.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/message_catalog.h"
#include "rules/date_parts.h"

namespace {

struct AssignmentDate {
  int month_field, day_field, year_field;
  std::string_view wording;  // the words between the quoted part and the quoted date
  std::string_view month_id, day_id, year_id;
  bool may_be_blank;  // a date left entirely blank is no error
};

constexpr AssignmentDate first_date{field::first_assignment_month,
                                    field::first_assignment_day,
                                    field::first_assignment_year,
                                    ") IN THE FIRST ASSIGNMENT DATE (",
                                    message::dates_first_assignment_month.id,
                                    message::dates_first_assignment_day.id,
                                    message::dates_first_assignment_year.id,
                                    false};
constexpr AssignmentDate second_date{field::second_assignment_month,
                                     field::second_assignment_day,
                                     field::second_assignment_year,
                                     ") IN THE SECOND ASSIGNMENT DATE (",
                                     message::dates_second_assignment_month.id,
                                     message::dates_second_assignment_day.id,
                                     message::dates_second_assignment_year.id,
                                     true};

// Appends the message for one part of the date that is not valid.
void append_part_message(CheckContext& ctx, const AssignmentDate& date, std::string_view id,
                         const char* label, std::string_view part) {
  std::string_view month = ctx.form.field(date.month_field);
  std::string_view day = ctx.form.field(date.day_field);
  std::string_view year = ctx.form.field(date.year_field);
  std::string first = label;
  first.append(part).append(date.wording).append(month).append("/").append(day).append("/").append(year).append(")");
  append_message(ctx.messages, MessageOrigin{id, {date.month_field, date.day_field, date.year_field}},
                 {first, "       IS INCORRECT"});
}

void check_date(CheckContext& ctx, const AssignmentDate& date) {
  std::string_view month = ctx.form.field(date.month_field);
  std::string_view day = ctx.form.field(date.day_field);
  std::string_view year = ctx.form.field(date.year_field);
  DatePartClasses c = classify_date_parts(month, day, year);
  if (date.may_be_blank && c.sum() == all_parts_blank) return;
  if (c.month != part_valid) append_part_message(ctx, date, date.month_id, "ERROR: THE MONTH (", month);
  if (c.day != part_valid) append_part_message(ctx, date, date.day_id, "ERROR: THE DAY (", day);
  if (c.year != part_valid) append_part_message(ctx, date, date.year_id, "ERROR: THE YEAR (", year);
}

}  // namespace

void check_assignment_dates(CheckContext& ctx) {
  // Both form kinds keep the assignment dates in the same fields.
  check_date(ctx, first_date);
  check_date(ctx, second_date);
}
