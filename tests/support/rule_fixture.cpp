#include "tests/support/rule_fixture.h"

const std::string sep(70, ' ');

RuleFixture::RuleFixture() {
  fill_builtin_tables(tables);
  start_message_list(messages);
}

RuleFixture& RuleFixture::set(int k, std::string text) {
  form.fields.at(static_cast<std::size_t>(k)) = std::move(text);
  return *this;
}

std::vector<std::string> RuleFixture::appended() const {
  return std::vector<std::string>(messages.lines.begin() + 5, messages.lines.begin() + messages.next_line);
}
