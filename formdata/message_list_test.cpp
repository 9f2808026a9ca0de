#include "formdata/message_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"

namespace {

const std::string sep(70, ' ');

int append_failure(MessageList& list, std::string_view text) {
  try {
    append_message_line(list, text);
  } catch (const Failure& f) {
    return f.code;
  }
  return 0;
}

}  // namespace

TEST(MessageList, StartWritesTheHeaderAndEmptiesEveryLine) {
  MessageList list;
  list.lines[4] = "stale";
  list.lines[900] = "stale";
  list.next_line = 901;
  start_message_list(list);
  EXPECT_EQ(list.lines[1], "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW");
  EXPECT_EQ(list.lines[2], "      REFER TO THE DATE OF SERVICE LINE NUMBER ON THE");
  EXPECT_EQ(list.lines[3], "      ACTUAL BXQ OR BXQ CONTINUATION FORM");
  EXPECT_EQ(list.lines[4], "");
  EXPECT_EQ(list.lines[900], "");
  EXPECT_EQ(list.next_line, 5);
  EXPECT_EQ(last_line_to_show(list), 3);
  ASSERT_EQ(list.records.size(), 1u);
  EXPECT_EQ(list.records[0].severity, Severity::note);
}

TEST(MessageList, MessagesAreFollowedByTheSeparatorLine) {
  MessageList list;
  start_message_list(list);
  append_message(list, {"grid.negative", {26}, 1}, {"ERROR: THE HOURS (-1) IN LINE 1", "       ARE LESS THAN 0"});
  append_message(list, {"docket.standing", {}, 0}, {"WARNING: DOCKET ENTRIES"});
  EXPECT_EQ(list.lines[5], "ERROR: THE HOURS (-1) IN LINE 1");
  EXPECT_EQ(list.lines[6], "       ARE LESS THAN 0");
  EXPECT_EQ(list.lines[7], sep);
  EXPECT_EQ(list.lines[8], "WARNING: DOCKET ENTRIES");
  EXPECT_EQ(list.lines[9], sep);
  EXPECT_EQ(list.next_line, 10);
  EXPECT_EQ(last_line_to_show(list), 8);
  ASSERT_EQ(list.records.size(), 3u);
  EXPECT_EQ(list.records[1].first_line, 5);
  EXPECT_EQ(list.records[1].severity, Severity::error);
  EXPECT_EQ(list.records[1].fields, std::vector<int>{26});
  EXPECT_EQ(list.records[1].grid_line, 1);
  EXPECT_EQ(list.records[2].first_line, 8);
  EXPECT_EQ(list.records[2].severity, Severity::warning);
}

TEST(MessageList, AFullListStoresNothingAndRaisesCodeEight) {
  MessageList list;
  start_message_list(list);
  for (int line = 5; line <= message_capacity; ++line) append_message_line(list, "line " + std::to_string(line));
  EXPECT_EQ(list.lines[900], "line 900");
  EXPECT_EQ(list.next_line, 901);
  EXPECT_TRUE(list.full());
  EXPECT_EQ(append_failure(list, "lost"), failure_code::message_list_full);
  EXPECT_EQ(list.next_line, 901);
  EXPECT_EQ(list.lines[900], "line 900");
}

TEST(MessageList, TheMessageThatFillsTheListIsCutOffAtLineNineHundred) {
  MessageList list;
  start_message_list(list);
  for (int line = 5; line <= 898; ++line) append_message_line(list, sep);
  try {
    append_message(list, {"grid.cell", {}, 0}, {"ERROR: ONE", "       TWO", "       THREE"});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code, failure_code::message_list_full);
  }
  EXPECT_EQ(list.lines[899], "ERROR: ONE");
  EXPECT_EQ(list.lines[900], "       TWO");
  EXPECT_EQ(list.next_line, 901);
}
