#include "formdata/message_list.h"

#include <algorithm>
#include <stdexcept>

#include "formdata/message_catalog.h"
#include "platform/failure.h"

const std::string separator_line(70, ' ');

void FieldList::too_many() { throw std::length_error("a message names more fields than a field list holds"); }

void start_message_list(MessageList& list) {
  // Only the append writes lines, so from the next-line index on they are empty already.
  int used = std::min(std::max(list.next_line, 1), message_capacity + 1);
  for (int k = 1; k < used; ++k) list.lines[static_cast<std::size_t>(k)].clear();
  list.records.clear();
  list.next_line = 1;
  append_message_line(list, "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW");
  list.records.push_back({1, message::header_line_numbers.id, Severity::note, {}, 0, 3});
  append_message_line(list, "      REFER TO THE DATE OF SERVICE LINE NUMBER ON THE");
  append_message_line(list, "      ACTUAL BXQ OR BXQ CONTINUATION FORM");
  list.next_line = 5;
}

void append_message_line(MessageList& list, std::string_view text) {
  if (list.full()) throw Failure{failure_code::message_list_full};
  list.lines[list.next_line] = text;
  ++list.next_line;
}

Severity severity_of(std::string_view first_line) {
  if (first_line.starts_with("ERROR: ")) return Severity::error;
  if (first_line.starts_with("WARNING: ")) return Severity::warning;
  return Severity::note;
}

void append_message(MessageList& list, MessageOrigin origin, std::initializer_list<std::string_view> lines) {
  if (!list.full() && lines.size() > 0)
    list.records.push_back({list.next_line, origin.id, severity_of(*lines.begin()), origin.fields,
                            origin.grid_line, static_cast<int>(lines.size())});
  for (std::string_view line : lines) append_message_line(list, line);
  append_message_line(list, separator_line);
}

void append_joined_message(MessageList& list, MessageOrigin origin, std::initializer_list<LineParts> lines) {
  int first_line = list.next_line;
  int stored = 0;
  for (LineParts parts : lines) {
    if (list.full()) break;
    std::string& line = list.lines[list.next_line];
    line.clear();
    for (std::string_view part : parts) line += part;
    ++list.next_line;
    ++stored;
  }
  if (stored > 0)
    list.records.push_back({first_line, origin.id, severity_of(list.lines[first_line]), origin.fields,
                            origin.grid_line, static_cast<int>(lines.size())});
  if (stored < static_cast<int>(lines.size())) throw Failure{failure_code::message_list_full};
  append_message_line(list, separator_line);
}
