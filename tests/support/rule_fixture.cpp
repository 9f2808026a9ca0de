#include "tests/support/rule_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/channels.h"
#include "platform/scripted_platform.h"
#include "rules/rule_sequence.h"
#include "screens/shell_state.h"

const std::string sep(70, ' ');

RuleFixture::RuleFixture() {
  fill_builtin_tables(tables);
  start_message_list(messages);
}

RuleFixture::~RuleFixture() {
  for (const MessageRecord& r : messages.records)
    EXPECT_TRUE(records_declared_fields(r.entry->fields, ctx.form_kind, r.fields, r.grid_line))
        << r.entry->id << " recorded fields " << testing::PrintToString(std::vector<int>(r.fields.begin(), r.fields.end()))
        << " on grid line " << r.grid_line << "; its entry declares " << recorded_fields_in_words(r.entry->fields);
}

RuleFixture& RuleFixture::set(int k, std::string text) {
  form.fields.at(static_cast<std::size_t>(k)) = texts.emplace_back(std::move(text));
  return *this;
}

std::vector<std::string> RuleFixture::appended() const {
  return std::vector<std::string>(messages.lines.begin() + 5, messages.lines.begin() + messages.next_line);
}

void MessagesGiven::add(const RuleFixture& f) {
  for (const MessageRecord& r : f.messages.records)
    if (std::find(given_.begin(), given_.end(), r.entry) == given_.end()) given_.push_back(r.entry);
}

void MessagesGiven::expect_each_of(std::span<const MessageEntry> group) const {
  for (const MessageEntry& entry : group)
    EXPECT_NE(std::find(given_.begin(), given_.end(), &entry), given_.end()) << "no case gives " << entry.id;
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
