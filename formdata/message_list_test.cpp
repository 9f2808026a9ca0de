#include "formdata/message_list.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/failure.h"

namespace {

const std::string sep(70, ' ');

constexpr std::array messages{
    MessageEntry{"grid.negative", recorded::grid_hour_cell,
                 "ERROR: THE HOURS ({cell}) IN LINE {line}\n"
                 "       ARE LESS THAN 0"},
    MessageEntry{"docket.standing", recorded::nothing, "WARNING: DOCKET ENTRIES"},
    MessageEntry{"court.invalid", recorded::fields({11}, "court code"), "ERROR: \"{code}\" IS NOT A VALID COURT CODE"},
    MessageEntry{"test.three-lines", recorded::nothing, "ERROR: ONE\n       TWO\n       THREE"},
    MessageEntry{"test.names", recorded::nothing,
                 "ERROR: {a}{b} AND {a} ({c})\n"
                 "{whole line}\n"
                 "       {a}"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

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
  EXPECT_EQ(list.records[0].entry, &header_message);
  EXPECT_EQ(list.records[0].line_count, 3);
  EXPECT_EQ(header_message.severity, Severity::note);
}

TEST(MessageList, MessagesAreFollowedByTheSeparatorLine) {
  MessageList list;
  start_message_list(list);
  append_message(list, message("grid.negative"), FoundFields{{26}, 1}, {{"cell", "-1"}, {"line", "1"}});
  append_message(list, message("docket.standing"));
  append_message(list, message("court.invalid"), {{"code", "999"}});
  EXPECT_EQ(list.lines[5], "ERROR: THE HOURS (-1) IN LINE 1");
  EXPECT_EQ(list.lines[6], "       ARE LESS THAN 0");
  EXPECT_EQ(list.lines[7], sep);
  EXPECT_EQ(list.lines[8], "WARNING: DOCKET ENTRIES");
  EXPECT_EQ(list.lines[9], sep);
  EXPECT_EQ(list.lines[10], "ERROR: \"999\" IS NOT A VALID COURT CODE");
  EXPECT_EQ(list.lines[11], sep);
  EXPECT_EQ(list.next_line, 12);
  EXPECT_EQ(last_line_to_show(list), 10);
  ASSERT_EQ(list.records.size(), 4u);
  EXPECT_EQ(list.records[1].first_line, 5);
  EXPECT_EQ(list.records[1].entry, &message("grid.negative"));
  EXPECT_EQ(list.records[1].fields, std::vector<int>{26});
  EXPECT_EQ(list.records[1].grid_line, 1);
  EXPECT_EQ(list.records[1].line_count, 2);
  EXPECT_EQ(list.records[2].first_line, 8);
  EXPECT_EQ(list.records[2].entry->severity, Severity::warning);
  EXPECT_TRUE(list.records[2].fields.empty());
  // The fields an entry lists are recorded without the rule naming them.
  EXPECT_EQ(list.records[3].fields, std::vector<int>{11});
  EXPECT_EQ(list.records[3].grid_line, 0);
}

// Each name takes the text of its insert wherever it stands, as often as it stands there; the
// inserted texts are taken as they are, braces and line feeds included.
TEST(MessageList, InsertsFillTheirNamesAndAreNotReadThemselves) {
  MessageList list;
  start_message_list(list);
  append_message(list, message("test.names"), {{"c", "{a}"}, {"whole line", "- X\nY"}, {"a", "1"}, {"b", ""}});
  EXPECT_EQ(list.lines[5], "ERROR: 1 AND 1 ({a})");
  EXPECT_EQ(list.lines[6], "- X\nY");
  EXPECT_EQ(list.lines[7], "       1");
  EXPECT_EQ(list.lines[8], sep);
  EXPECT_EQ(message("test.names").line_count, 3);
  EXPECT_EQ(message("test.names").first_line(), "ERROR: {a}{b} AND {a} ({c})");
}

TEST(MessageList, AMessageMayTakeTheFirstLinesOfItsTextAlone) {
  MessageList list;
  start_message_list(list);
  append_message(list, message("test.three-lines"), {}, 2);
  append_message(list, message("test.three-lines"), {}, all_lines);
  EXPECT_EQ(list.lines[5], "ERROR: ONE");
  EXPECT_EQ(list.lines[6], "       TWO");
  EXPECT_EQ(list.lines[7], sep);
  EXPECT_EQ(list.lines[10], "       THREE");
  EXPECT_EQ(list.records[1].line_count, 2);
  EXPECT_EQ(list.records[2].line_count, 3);
}

// A name without its insert, or lines that the text does not have, are faults of the rules:
// they are raised before the list changes.
TEST(MessageList, AMessageAppendedWithoutItsInsertsIsAFaultOfTheRules) {
  MessageList list;
  start_message_list(list);
  EXPECT_THROW(append_message(list, message("court.invalid")), std::logic_error);
  EXPECT_THROW(append_message(list, message("court.invalid"), {{"cod", "1"}}), std::logic_error);
  EXPECT_THROW(append_message(list, message("test.three-lines"), {}, 4), std::logic_error);
  EXPECT_THROW(append_message(list, message("test.three-lines"), {}, 0), std::logic_error);
  EXPECT_EQ(list.next_line, 5);
  EXPECT_EQ(list.records.size(), 1u);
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

// The message that fills the list keeps the lines that fit and its record, in a list whose
// lines held longer texts in an earlier check; one that finds the list full is not recorded.
TEST(MessageList, TheMessageThatFillsTheListIsCutOffAtLineNineHundred) {
  const std::string long_line(5000, 'x');
  for (int free_lines : {3, 2, 1, 0}) {
    SCOPED_TRACE("free lines: " + std::to_string(free_lines));
    MessageList list;
    start_message_list(list);
    for (int line = 5; line <= message_capacity; ++line) append_message_line(list, long_line);
    start_message_list(list);  // the second check reuses the lines of the first
    for (int line = 5; line <= message_capacity - free_lines; ++line) append_message_line(list, "earlier");
    int code = 0;
    try {
      append_message(list, message("test.three-lines"));
    } catch (const Failure& f) {
      code = f.code;
    }
    EXPECT_EQ(code, failure_code::message_list_full);  // no room for the separator, or for more
    EXPECT_EQ(list.next_line, 901);
    const std::vector<std::string> text = {"ERROR: ONE", "       TWO", "       THREE"};
    for (int k = 0; k < free_lines; ++k) EXPECT_EQ(list.lines[message_capacity - free_lines + 1 + k], text[k]);
    EXPECT_EQ(list.lines[message_capacity - free_lines], "earlier");
    ASSERT_EQ(list.records.size(), free_lines > 0 ? 2u : 1u);
    if (free_lines > 0) {
      EXPECT_EQ(list.records[1].first_line, message_capacity - free_lines + 1);
      EXPECT_EQ(list.records[1].line_count, 3);
    }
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
