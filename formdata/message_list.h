#ifndef FORMDATA_MESSAGE_LIST_H
#define FORMDATA_MESSAGE_LIST_H
// The message list: 900 lines and the next-line index, written only by appending; beside the
// lines, the origin of every message (its entry, the fields it is about, its grid line).

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/message_entry.h"
#include "formdata/message_fields.h"

constexpr int message_capacity = 900;
// The line that follows every message: exactly 70 spaces.
extern const std::string separator_line;

// The list's header, which every check starts with.
extern const MessageEntry header_message;

struct MessageRecord {
  int first_line;  // number of the message's first line in the list
  const MessageEntry* entry;
  FieldList fields;
  int grid_line;   // service-grid line, 0 for other messages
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

// The name of an inserted part, written in the program, its key worked out while it is built.
struct InsertName {
  std::string_view text;
  std::uint64_t key = 0;  // none for an insert without a name

  constexpr InsertName() = default;
  consteval InsertName(const char* name) : text(name), key(name_key(text)) {}  // NOLINT: written as a literal
};

// The text of an inserted part, {name} in a message's text.
struct Insert {
  InsertName name;
  std::string_view value;
};
using Inserts = std::initializer_list<Insert>;

// The fields of a message whose entry does not list them: those the rule found, and for a
// message of the service-line grid, its grid line.
struct FoundFields {
  FieldList fields;
  int grid_line = 0;
};

// Every line of a message's text.
constexpr int all_lines = -1;

// Empties all lines, writes the three header lines and an empty fourth; next line 5. The
// lines keep the room they had, so that the list is reset, not rebuilt, from check to check.
void start_message_list(MessageList& list);
// Stores the text as the next line; a full list stores nothing and raises code 8.
void append_message_line(MessageList& list, std::string_view text);
// Appends the entry's message, recording the fields the entry lists: its lines, each {name}
// filled with the insert of that name, then the separator line. `lines` takes the first lines
// of the text alone. Each line is joined straight into its place in the list. A line that
// does not fit raises code 8; a name of the text without an insert (in the lines left out as
// well) is a fault of the rules, raised as std::logic_error before the list changes.
void append_message(MessageList& list, const MessageEntry& entry, Inserts inserts = {}, int lines = all_lines);
// As above, recording the fields the rule found.
void append_message(MessageList& list, const MessageEntry& entry, const FoundFields& found, Inserts inserts = {},
                    int lines = all_lines);
// The last line a check that ran to its end shows: the final separator line is left out, so
// a list of the header alone shows 3 lines. After an overflow all 900 lines are shown.
inline int last_line_to_show(const MessageList& list) { return list.next_line - 2; }

#endif
