#ifndef FORMDATA_MESSAGE_LIST_H
#define FORMDATA_MESSAGE_LIST_H
// The message list: 900 lines and the next-line index, written only by appending; beside the
// lines, the origin of every message (its identifier, the fields it is about, its grid line).

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

constexpr int message_capacity = 900;
// The line that follows every message: exactly 70 spaces.
extern const std::string separator_line;

enum class Severity { note, warning, error };

// Where a message comes from. `id` names the rule group and the message within it.
struct MessageOrigin {
  std::string_view id;
  std::vector<int> fields;  // form fields the message judges or quotes
  int grid_line = 0;        // service-grid line, 0 for other messages
};

struct MessageRecord {
  int first_line;  // number of the message's first line in the list
  std::string_view id;
  Severity severity;
  std::vector<int> fields;
  int grid_line;
  int line_count;  // lines of the message, its separator not counted; a full list may cut it short
};

struct MessageList {
  // Index 1..900; 0 unused. Written only by the append operations, so that every line from
  // the next-line index on is empty.
  std::array<std::string, message_capacity + 1> lines;
  int next_line = 1;                                    // 1..901
  std::vector<MessageRecord> records;
  bool full() const { return next_line > message_capacity; }
};

// Empties all lines, writes the three header lines and an empty fourth; next line 5. The
// lines keep the room they had, so that the list is reset, not rebuilt, from check to check.
void start_message_list(MessageList& list);
// Stores the text as the next line; a full list stores nothing and raises code 8.
void append_message_line(MessageList& list, std::string_view text);
// Appends a message: records its origin, then appends its lines and the separator line.
void append_message(MessageList& list, MessageOrigin origin, std::initializer_list<std::string_view> lines);
// One line of a message as the parts it is joined from.
using LineParts = std::initializer_list<std::string_view>;
// As append_message, with each line joined from its parts straight into its place in the
// list: a line is built once, in the room the list already has.
void append_joined_message(MessageList& list, MessageOrigin origin, std::initializer_list<LineParts> lines);
// The severity a message's first line gives it.
Severity severity_of(std::string_view first_line);
// The last line a check that ran to its end shows: the final separator line is left out, so
// a list of the header alone shows 3 lines. After an overflow all 900 lines are shown.
inline int last_line_to_show(const MessageList& list) { return list.next_line - 2; }

#endif
