#include "rules/expenses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "tests/support/rule_fixture.h"

namespace {

using Lines = std::vector<std::string>;

Lines warning(const std::string& quoted) {
  return {"WARNING: THE NON TRAVEL EXPENSES ($ " + quoted + ") ARE $25 OR GREATER.",
          "         CHECK THE POLICIES AND PROCEDURES MANUAL", sep};
}

TEST(CheckExpenses, Table) {
  struct ExpensesCase {
    std::string text;
    Lines expected;
  };
  const ExpensesCase cases[] = {
      {"", {}},
      {"24.99", {}},
      {"24.99996", warning("24.99996")},  // rounds to 25.0000
      {"24.99994", {}},
      {"25", warning("25")},
      {"25.00", warning("25.00")},
      {"   125.50  ", warning("125.50  ")},  // leading spaces go, trailing ones stay
      {"\t30", warning("\t30")},            // only spaces are trimmed
      {"$30.00", {}},
      {"1,250.00", {}},
      {"-40", {}},
  };
  for (const ExpensesCase& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    RuleFixture f;
    f.set(field::non_travel_expenses, c.text);
    check_expenses(f.ctx);
    EXPECT_EQ(f.appended(), c.expected);
  }
}

TEST(CheckExpenses, RecordsTheExpensesField) {
  RuleFixture f;
  f.set(field::non_travel_expenses, "40");
  check_expenses(f.ctx);
  ASSERT_EQ(f.messages.records.size(), 2u);
  EXPECT_EQ(f.messages.records[1].entry->id, "expenses.over-25");
  EXPECT_EQ(f.messages.records[1].entry->severity, Severity::warning);
  EXPECT_EQ(f.messages.records[1].fields, std::vector<int>{field::non_travel_expenses});
}

}  // namespace
