#ifndef RULES_DATE_PARTS_H
#define RULES_DATE_PARTS_H
// The judgement on the three parts (month, day, year) of a date entered in three fields.

#include <string_view>

// Part classes; the callers add them up, and three blank parts make exactly 12.
constexpr int part_valid = 1;
constexpr int part_blank = 4;
constexpr int part_invalid = 13;
constexpr int all_parts_blank = 3 * part_blank;

struct DatePartClasses {
  int month;
  int day;
  int year;
  int sum() const { return month + day + year; }
};

// Classifies month, day and year texts, read as stored, as valid, blank or invalid.
DatePartClasses classify_date_parts(std::string_view month, std::string_view day, std::string_view year);

#endif
