#ifndef TESTS_SUPPORT_RULE_FIXTURE_H
#define TESTS_SUPPORT_RULE_FIXTURE_H
// A form built field by field, the built-in tables filled and a started message list, for
// running one rule group and reading back the lines it appended. Every message appended must
// record the fields its entry declares; each rule group's test shows that some case gives
// each of the group's messages.

#include <deque>
#include <span>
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
  // Fails the test for each message appended that does not record the fields its entry declares.
  ~RuleFixture();
  RuleFixture(const RuleFixture&) = delete;
  RuleFixture& operator=(const RuleFixture&) = delete;
  // Sets field k to a text.
  RuleFixture& set(int k, std::string text);
  // The lines appended after the header, in order.
  std::vector<std::string> appended() const;
};

// The messages that the fixtures of a test gave.
class MessagesGiven {
 public:
  // Takes the messages the fixture's rules appended.
  void add(const RuleFixture& f);
  // Fails the test for each message of the group that no fixture added gave.
  void expect_each_of(std::span<const MessageEntry> group) const;

 private:
  std::vector<const MessageEntry*> given_;
};

// Loads a form of tests/forms into the fixture, as the data check does, and runs the rule
// sequence of its form kind with `today` as today's date; returns the number of lines read.
int check_form_file(RuleFixture& f, const std::string& name, const std::string& today);

// The separator line, for spelling out expected messages.
extern const std::string sep;

#endif
