#include "formdata/message_list.h"

#include <algorithm>
#include <stdexcept>

#include "platform/failure.h"

const std::string separator_line(70, ' ');

constexpr MessageEntry header_message{"header.line-numbers", recorded::nothing,
                                      "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW\n"
                                      "      REFER TO THE DATE OF SERVICE LINE NUMBER ON THE\n"
                                      "      ACTUAL BXQ OR BXQ CONTINUATION FORM"};
static_assert(is_message_identifier(header_message.id) && is_message_text(header_message.text));

namespace {

// The text of the insert of that name; nothing when there is none.
const std::string_view* insert_value(Inserts inserts, std::string_view name) {
  for (const Insert& insert : inserts)
    if (insert.name == name) return &insert.value;
  return nullptr;
}

// Joins one line of a text into `out`, each {name} filled with its insert.
void fill_line(std::string& out, std::string_view line, Inserts inserts) {
  out.clear();
  for (std::size_t open; (open = line.find('{')) != std::string_view::npos;) {
    std::size_t close = line.find('}', open);
    out.append(line.substr(0, open));
    out.append(*insert_value(inserts, line.substr(open + 1, close - open - 1)));
    line.remove_prefix(close + 1);
  }
  out.append(line);
}

[[noreturn]] void fault_of_the_rules(const MessageEntry& entry, const std::string& what) {
  throw std::logic_error("message " + std::string(entry.id) + " " + what);
}

// The first `lines` lines of the entry's text, once every name in them has an insert: a
// message the rules cannot fill in is their fault, raised before the list changes.

std::string_view text_to_append(const MessageEntry& entry, Inserts inserts, int lines) {
  if (lines == all_lines) lines = entry.line_count();
  if (lines < 1 || lines > entry.line_count()) fault_of_the_rules(entry, "has no " + std::to_string(lines) + " lines");
  std::size_t end = 0;
  for (int k = 0; k < lines; ++k) end = entry.text.find('\n', k == 0 ? 0 : end + 1);
  std::string_view text = entry.text.substr(0, end);
  for (std::size_t open = 0; (open = text.find('{', open)) != std::string_view::npos; ++open) {
    std::string_view name = text.substr(open + 1, text.find('}', open) - open - 1);
    if (insert_value(inserts, name) == nullptr) fault_of_the_rules(entry, "is appended without {" + std::string(name) + "}");
  }
  return text;
}

// Stores the text's lines and records the message; raises code 8 when a line does not fit,
// once the lines that did are stored and recorded.
void append_lines(MessageList& list, const MessageEntry& entry, const FoundFields& found, Inserts inserts,
                  int lines) {
  std::string_view text = text_to_append(entry, inserts, lines);
  int line_count = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  int first_line = list.next_line;
  for (std::string_view rest = text; !list.full();) {
    std::size_t end = rest.find('\n');
    fill_line(list.lines[list.next_line], rest.substr(0, end), inserts);
    ++list.next_line;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (list.next_line > first_line)
    list.records.push_back({first_line, &entry, found.fields, found.grid_line, line_count});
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
