#include "formdata/message_list.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/failure.h"

const std::string separator_line(70, ' ');

constexpr MessageEntry header_message{"header.line-numbers", recorded::nothing,
                                      "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW\n"
                                      "      REFER TO THE DATE OF SERVICE LINE NUMBER ON THE\n"
                                      "      ACTUAL BXQ OR BXQ CONTINUATION FORM"};
static_assert(is_message_identifier(header_message.id) && is_message_text(header_message.text));

[[noreturn]] void a_message_text_is_too_large() {
  throw std::length_error("a message's text has more runs or names than an entry holds, or a run too long");
}

namespace {

// Whether an insert is the one of the entry's name `i`.
bool is_insert_of(const Insert& insert, const MessageEntry& entry, std::size_t i) {
  return insert.name.key == entry.name_keys[i] && (insert.name.text.size() <= 7 || insert.name.text == entry.names[i]);
}

[[noreturn]] void fault_of_the_rules(const MessageEntry& entry, const std::string& what) {
  throw std::logic_error("message " + std::string(entry.id) + " " + what);
}

// Stores the first `lines` lines of the entry's text, each joined straight into its place, and
// records the message; raises code 8 when a line does not fit, once the lines that did are
// stored and recorded. A message that the rules cannot fill in is their fault, raised before
// the list changes: every name of the text needs an insert, in the lines left out as well.
void append_lines(MessageList& list, const MessageEntry& entry, const FoundFields& found, Inserts inserts,
                  int lines) {
  int line_count = lines == all_lines ? entry.line_count : lines;
  if (line_count < 1 || line_count > entry.line_count)
    fault_of_the_rules(entry, "has no " + std::to_string(line_count) + " lines");
  struct Text {
    const char* data;
    std::size_t size;
  };
  std::array<Text, text_name_capacity> values{};  // of the text's names
  for (std::size_t i = 0; i < entry.name_count; ++i) {
    const Insert* insert = inserts.begin();
    while (insert != inserts.end() && !is_insert_of(*insert, entry, i)) ++insert;
    if (insert == inserts.end()) fault_of_the_rules(entry, "is appended without {" + std::string(entry.names[i]) + "}");
    values[i] = {insert->value.data(), insert->value.size()};
  }
  int first_line = list.next_line;
  for (std::size_t k = 0; list.next_line - first_line < line_count && !list.full(); ++list.next_line) {
    std::string& line = list.lines[list.next_line];
    line.clear();
    for (bool line_ends = false; !line_ends; ++k) {
      const TextPart& part = entry.parts[k];
      line_ends = part.ends_line;
      if (part.name == 0)
        line.append(entry.text.data() + part.offset, part.length);
      else
        line.append(values[part.name - 1].data, values[part.name - 1].size);
    }
  }
  if (list.next_line > first_line) list.records.push_back({first_line, &entry, found.fields, found.grid_line, line_count});
  if (list.next_line - first_line < line_count) throw Failure{failure_code::message_list_full};
}

}  // namespace

void start_message_list(MessageList& list) {
  // Only the append writes lines, so from the next-line index on they are empty already.
  int used = std::min(std::max(list.next_line, 1), message_capacity + 1);
  for (int k = 1; k < used; ++k) list.lines[static_cast<std::size_t>(k)].clear();
  list.records.clear();
  list.next_line = 1;
  append_lines(list, header_message, {}, {}, all_lines);
  list.next_line = 5;
}

void append_message_line(MessageList& list, std::string_view text) {
  if (list.full()) throw Failure{failure_code::message_list_full};
  list.lines[list.next_line] = text;
  ++list.next_line;
}

void append_message(MessageList& list, const MessageEntry& entry, Inserts inserts, int lines) {
  bool listed = entry.fields.kind == RecordedKind::listed;
  append_message(list, entry, FoundFields{listed ? entry.fields.fields : FieldList{}}, inserts, lines);
}

void append_message(MessageList& list, const MessageEntry& entry, const FoundFields& found, Inserts inserts,
                    int lines) {
  append_lines(list, entry, found, inserts, lines);
  append_message_line(list, separator_line);
}
