#include "formdata/message_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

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

// A message joined in place reads and records as the same message appended line by line,
// also where the list fills up in the middle of it, and in a list reused from an earlier check.
TEST(MessageList, AJoinedMessageIsTheMessageOfItsLines) {
  const std::string long_field(5000, 'x');
  for (int free_lines : {4, 3, 2, 1, 0}) {
    SCOPED_TRACE("free lines: " + std::to_string(free_lines));
    MessageList line_by_line, joined;
    for (MessageList* list : {&line_by_line, &joined}) {
      start_message_list(*list);
      for (int line = 5; line <= message_capacity - free_lines; ++line) append_message_line(*list, long_field);
      start_message_list(*list);  // the second check reuses the lines of the first
      for (int line = 5; line <= message_capacity - free_lines; ++line) append_message_line(*list, "earlier");
    }
    int a = 0, b = 0;
    try {
      append_message(line_by_line, {"grid.cell", {7, 8}, 3},
                     {"ERROR: THE HOURS (" + long_field + ") IN", "       TWO", "       THREE"});
    } catch (const Failure& f) {
      a = f.code;
    }
    try {
      append_joined_message(joined, {"grid.cell", {7, 8}, 3},
                            {{"ERROR: THE HOURS (", long_field, ") IN"}, {"       TWO"}, {"       ", "THREE"}});
    } catch (const Failure& f) {
      b = f.code;
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(joined.next_line, line_by_line.next_line);
    for (int line = 1; line <= message_capacity; ++line) ASSERT_EQ(joined.lines[line], line_by_line.lines[line]) << line;
    ASSERT_EQ(joined.records.size(), line_by_line.records.size());
    const MessageRecord& r = joined.records.back();
    const MessageRecord& s = line_by_line.records.back();
    EXPECT_EQ(std::tie(r.first_line, r.id, r.severity, r.fields, r.grid_line, r.line_count),
              std::tie(s.first_line, s.id, s.severity, s.fields, s.grid_line, s.line_count));
  }
}

TEST(FieldList, HoldsTheFifteenCellsOfAGridLineAndRefusesMore) {
  std::vector<int> cells;
  for (int k = 26; k < 41; ++k) cells.push_back(k);
  FieldList fields(cells);
  EXPECT_EQ(fields, cells);
  EXPECT_EQ(fields[14], 40);
  EXPECT_FALSE(fields == std::vector<int>(cells.begin(), cells.end() - 1));
  EXPECT_FALSE((FieldList{26, 27} == FieldList{26, 28}));
  EXPECT_THROW(fields.push_back(41), std::length_error);
  EXPECT_EQ(fields.size(), 15u);  // nothing was overwritten past the end
  EXPECT_EQ(fields, cells);
}
