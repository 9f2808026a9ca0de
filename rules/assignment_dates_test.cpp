#include "rules/assignment_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "tests/support/rule_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct DatesCase {
  const char* name;
  std::vector<std::string> first;   // month, day, year
  std::vector<std::string> second;  // month, day, year
  Lines expected;
};

void set_date(RuleFixture& f, int month_field, const std::vector<std::string>& parts) {
  f.set(month_field, parts[0]).set(month_field + 1, parts[1]).set(month_field + 2, parts[2]);
}

TEST(CheckAssignmentDates, Table) {
  const DatesCase cases[] = {
      {"both correct", {"3", "15", "92"}, {"4", "30", "1992"}, {}},
      {"second left blank", {"3", "15", "92"}, {"", " ", ""}, {}},
      {"first all empty",
       {"", "", ""},
       {"", "", ""},
       {"ERROR: THE MONTH () IN THE FIRST ASSIGNMENT DATE (//)", "       IS INCORRECT", sep,
        "ERROR: THE DAY () IN THE FIRST ASSIGNMENT DATE (//)", "       IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE FIRST ASSIGNMENT DATE (//)", "       IS INCORRECT", sep}},
      {"second with its month alone",
       {"3", "15", "92"},
       {"5", "", ""},
       {"ERROR: THE DAY () IN THE SECOND ASSIGNMENT DATE (5//)", "       IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE SECOND ASSIGNMENT DATE (5//)", "       IS INCORRECT", sep}},
      {"second with a letter for its month",
       {"3", "15", "92"},
       {"x", "", ""},
       {"ERROR: THE MONTH (x) IN THE SECOND ASSIGNMENT DATE (x//)", "       IS INCORRECT", sep,
        "ERROR: THE DAY () IN THE SECOND ASSIGNMENT DATE (x//)", "       IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE SECOND ASSIGNMENT DATE (x//)", "       IS INCORRECT", sep}},
      {"a day of two spaces makes the second date count",
       {"3", "15", "92"},
       {"", "  ", ""},
       {"ERROR: THE MONTH () IN THE SECOND ASSIGNMENT DATE (/  /)", "       IS INCORRECT", sep,
        "ERROR: THE DAY (  ) IN THE SECOND ASSIGNMENT DATE (/  /)", "       IS INCORRECT", sep,
        "ERROR: THE YEAR () IN THE SECOND ASSIGNMENT DATE (/  /)", "       IS INCORRECT", sep}},
      {"both dates wrong, first date first, parts quoted as stored",
       {" 2", "29 ", "93"},
       {"13", "1", "92"},
       {"ERROR: THE DAY (29 ) IN THE FIRST ASSIGNMENT DATE ( 2/29 /93)", "       IS INCORRECT", sep,
        "ERROR: THE MONTH (13) IN THE SECOND ASSIGNMENT DATE (13/1/92)", "       IS INCORRECT", sep}},
      {"an empty year in February is a leap year",
       {"2", "29", ""},
       {"", "", ""},
       {"ERROR: THE YEAR () IN THE FIRST ASSIGNMENT DATE (2/29/)", "       IS INCORRECT", sep}},
  };
  for (const DatesCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (FormKind kind : {FormKind::main_form, FormKind::continuation_form}) {
      RuleFixture f;
      f.ctx.form_kind = kind;
      set_date(f, field::first_assignment_month, c.first);
      set_date(f, field::second_assignment_month, c.second);
      check_assignment_dates(f.ctx);
      EXPECT_EQ(f.appended(), c.expected);
    }
  }
}

TEST(CheckAssignmentDates, RecordsEachPartWithTheDatesFields) {
  RuleFixture f;
  set_date(f, field::first_assignment_month, {"3", "15", "92"});
  set_date(f, field::second_assignment_month, {"", "32", ""});
  check_assignment_dates(f.ctx);
  ASSERT_EQ(f.messages.records.size(), 4u);  // the header and the three messages
  const std::vector<int> second_fields{field::second_assignment_month, field::second_assignment_day,
                                       field::second_assignment_year};
  EXPECT_EQ(f.messages.records[1].entry->id, "dates.second-assignment-month");
  EXPECT_EQ(f.messages.records[2].entry->id, "dates.second-assignment-day");
  EXPECT_EQ(f.messages.records[3].entry->id, "dates.second-assignment-year");
  for (std::size_t i = 1; i < f.messages.records.size(); ++i) {
    const MessageRecord& r = f.messages.records[i];
    EXPECT_EQ(r.fields, second_fields);
    EXPECT_EQ(r.entry->severity, Severity::error);
  }
  EXPECT_EQ(f.messages.records[2].first_line, 8);
}

}  // namespace
