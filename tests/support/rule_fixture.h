#ifndef TESTS_SUPPORT_RULE_FIXTURE_H
#define TESTS_SUPPORT_RULE_FIXTURE_H
// A form built field by field, the built-in tables filled and a started message list, for
// running one rule group and reading back the lines it appended.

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

  RuleFixture();
  // Sets field k to a text.
  RuleFixture& set(int k, std::string text);
  // The lines appended after the header, in order.
  std::vector<std::string> appended() const;
};

// The separator line, for spelling out expected messages.
extern const std::string sep;

#endif
