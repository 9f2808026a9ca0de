#ifndef TESTS_SUPPORT_RULE_FIXTURE_H
#define TESTS_SUPPORT_RULE_FIXTURE_H
// A form built field by field, the built-in tables filled and a started message list, for
// running one rule group and reading back the lines it appended. Every message appended must
// record the fields its entry declares. A run of the whole test program with
// BXQ_EVERY_MESSAGE_GIVEN set fails for each message of the catalog that no fixture gave, so
// that every message is given by some case of its group's test.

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
  // Fails the test for each message appended that does not record the fields its entry
  // declares, and counts the messages as given.
  ~RuleFixture();
  RuleFixture(const RuleFixture&) = delete;
  RuleFixture& operator=(const RuleFixture&) = delete;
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
