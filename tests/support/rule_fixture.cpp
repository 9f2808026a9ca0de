#include "tests/support/rule_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/channels.h"
#include "rules/rule_sequence.h"
#include "screens/run_state.h"
#include "tests/support/scripted_platform.h"

const std::string sep(70, ' ');

namespace {

// The messages that the fixtures of this run of the tests gave.
std::set<const MessageEntry*>& messages_given() {
  static std::set<const MessageEntry*> given;
  return given;
}

// At the end of a run with BXQ_EVERY_MESSAGE_GIVEN set: every message of the catalog was given.
class EveryMessageGiven : public testing::Environment {
  void TearDown() override {
    if (std::getenv("BXQ_EVERY_MESSAGE_GIVEN") == nullptr) return;
    for (const MessageEntry* entry : message_catalog())
      EXPECT_TRUE(messages_given().contains(entry)) << "no test gives " << entry->id;
  }
};

[[maybe_unused]] testing::Environment* const every_message_given =
    testing::AddGlobalTestEnvironment(new EveryMessageGiven);

}  // namespace

RuleFixture::RuleFixture() {
  fill_builtin_tables(tables);
  start_message_list(messages);
}

RuleFixture::~RuleFixture() {
  for (const MessageRecord& r : messages.records) {
    messages_given().insert(r.entry);
    EXPECT_TRUE(records_declared_fields(r.entry->fields, ctx.form_kind, r.fields, r.grid_line))
        << r.entry->id << " recorded fields " << testing::PrintToString(std::vector<int>(r.fields.begin(), r.fields.end()))
        << " on grid line " << r.grid_line << "; its entry declares " << recorded_fields_in_words(r.entry->fields);
  }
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
  load_form_data(io.channels, f.form, std::string(BXQ_SOURCE_DIR) + "/tests/forms/" + name, form_channel, lines);
  io.channels.close(form_channel);
  f.ctx.form_kind = form_kind_for(lines);
  f.ctx.today = io.today();
  run_rules(f.ctx);
  return lines;
}
