#ifndef FORMDATA_MESSAGE_LIST_H
#define FORMDATA_MESSAGE_LIST_H
// The message list: 900 lines and the next-line index, written only by appending; beside the
// lines, the origin of every message (its identifier, the fields it is about, its grid line).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

constexpr int message_capacity = 900;
// The line that follows every message: exactly 70 spaces.
extern const std::string separator_line;

enum class Severity { note, warning, error };

// The form fields a message is about, held in place: recording a message allocates nothing.
// No message names more than the 15 hour cells of a grid line.
class FieldList {
 public:
  static constexpr std::size_t capacity = 15;
  using value_type = int;
  using iterator = const int*;
  using const_iterator = const int*;

  FieldList() = default;
  FieldList(std::initializer_list<int> fields) {
    for (int f : fields) push_back(f);
  }
  FieldList(const std::vector<int>& fields) {  // NOLINT: the rules pass lists they built as vectors
    for (int f : fields) push_back(f);
  }
  // More fields than the capacity is a fault of the rules, raised as std::length_error.
  void push_back(int field) {
    if (count_ == capacity) too_many();
    fields_[count_++] = field;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const int* begin() const { return fields_.data(); }
  const int* end() const { return fields_.data() + count_; }
  int operator[](std::size_t i) const { return fields_[i]; }

  friend bool operator==(const FieldList& a, const FieldList& b) {
    return a.count_ == b.count_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const FieldList& a, const std::vector<int>& b) {
    return a.count_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  [[noreturn]] static void too_many();
  std::array<int, capacity> fields_{};
  std::uint8_t count_ = 0;
};

// Where a message comes from. `id` names the rule group and the message within it.
struct MessageOrigin {
  std::string_view id;
  FieldList fields;   // form fields the message judges or quotes
  int grid_line = 0;  // service-grid line, 0 for other messages
};

struct MessageRecord {
  int first_line;  // number of the message's first line in the list
  std::string_view id;
  Severity severity;
  FieldList fields;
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
