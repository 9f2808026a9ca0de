#ifndef TESTS_SUPPORT_RULE_FIXTURE_H
#define TESTS_SUPPORT_RULE_FIXTURE_H
// A form built field by field, the built-in tables filled and a started message list, for
// running one rule group and reading back the lines it appended.

#include <deque>
#include <string>
#include <vector>

#include "formdata/builtin_tables.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "rules/check_context.h"

struct RuleFixture {
  FormData form;
  MessageList messages;
  BuiltinTables tables;
  CheckContext ctx{.form = form, .messages = messages, .tables = tables};
  std::deque<std::string> texts;  // what set() put in, which the fields view

  RuleFixture();
  // Sets field k to a text.
  RuleFixture& set(int k, std::string text);
  // The lines appended after the header, in order.
  std::vector<std::string> appended() const;
};

// Loads a form of tests/forms into the fixture, as the data check does, and runs the rule
// sequence of its form kind with `today` as today's date; returns the number of lines read.
int check_form_file(RuleFixture& f, const std::string& name, const std::string& today);

// The separator line, for spelling out expected messages.
extern const std::string sep;

#endif
