#include "tests/support/rule_fixture.h"

#include "platform/channels.h"
#include "rules/rule_sequence.h"
#include "screens/shell_state.h"
#include "tests/support/scripted_platform.h"

const std::string sep(70, ' ');

RuleFixture::RuleFixture() {
  fill_builtin_tables(tables);
  start_message_list(messages);
}

RuleFixture& RuleFixture::set(int k, std::string text) {
  form.fields.at(static_cast<std::size_t>(k)) = texts.emplace_back(std::move(text));
  return *this;
}

std::vector<std::string> RuleFixture::appended() const {
  return std::vector<std::string>(messages.lines.begin() + 5, messages.lines.begin() + messages.next_line);
}

int check_form_file(RuleFixture& f, const std::string& name, const std::string& today) {
  ScriptedPlatform io;
  io.date = today;
  int lines = 0;
  load_form_data(io, f.form, std::string(BXQ_SOURCE_DIR) + "/tests/forms/" + name, form_channel, lines);
  io.close(form_channel);
  f.ctx.form_kind = form_kind_for(lines);
  f.ctx.today = io.today();
  run_rules(f.ctx);
  return lines;
}
