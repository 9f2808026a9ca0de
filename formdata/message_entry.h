#ifndef FORMDATA_MESSAGE_ENTRY_H
#define FORMDATA_MESSAGE_ENTRY_H
// A message the data check can append, defined once: its identifier (the rule group, a point,
// the message within the group), the fields it records, and its text, from which its severity
// follows. Each rule group keeps the entries of its messages in a table of its own; a rule
// appends a message by its entry, filling in the inserted parts of the text.

#include <array>
#include <cstddef>
#include <string_view>

#include "formdata/message_fields.h"

enum class Severity { note, warning, error };

// The opening of a message's first line for its severity: "ERROR: ", "WARNING: ", "NOTE: ".
constexpr std::string_view severity_prefix(Severity severity) {
  switch (severity) {
    case Severity::error: return "ERROR: ";
    case Severity::warning: return "WARNING: ";
    case Severity::note: return "NOTE: ";
  }
  return "";
}

// The severity a message's first line gives it; a line of no severity's opening is a NOTE.
constexpr Severity severity_of(std::string_view first_line) {
  if (first_line.starts_with(severity_prefix(Severity::error))) return Severity::error;
  if (first_line.starts_with(severity_prefix(Severity::warning))) return Severity::warning;
  return Severity::note;
}

// The word a severity is written with: ERROR, WARNING or NOTE.
constexpr std::string_view severity_name(Severity severity) {
  std::string_view prefix = severity_prefix(severity);
  return prefix.substr(0, prefix.find(':'));
}

struct MessageEntry {
  std::string_view id;
  RecordedFields fields;
  // The lines, each ended by a line feed but the last; an inserted part is written {name}.
  std::string_view text;
  Severity severity;

  constexpr MessageEntry(std::string_view identifier, RecordedFields recorded, std::string_view message_text)
      : id(identifier), fields(recorded), text(message_text), severity(severity_of(message_text)) {}

  constexpr std::string_view first_line() const { return text.substr(0, text.find('\n')); }
  constexpr int line_count() const {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
  }
};

// What an entry must be; `well_formed_entries` holds a table to it while the program is built.
// An identifier is a group and a message, lower-case words joined by hyphens: "grid.over-24".
constexpr bool is_message_identifier(std::string_view id) {
  std::size_t point = id.find('.');
  if (point == std::string_view::npos || point == 0 || point + 1 == id.size()) return false;
  if (id.find('.', point + 1) != std::string_view::npos) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  return true;
}
// A text opens with the word of a severity, and every brace opens or closes a name on its line,
// of one character or more.
constexpr bool is_message_text(std::string_view text) {
  if (!text.starts_with(severity_prefix(severity_of(text)))) return false;
  bool in_name = false;
  char before = 0;
  for (char c : text) {
    if (c == '{' || c == '}') {
      if (in_name == (c == '{') || (c == '}' && before == '{')) return false;
      in_name = !in_name;
    } else if (in_name && c == '\n') {
      return false;
    }
    before = c;
  }
  return !in_name;
}

template <std::size_t N>
constexpr bool well_formed_entries(const std::array<MessageEntry, N>& table) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!is_message_identifier(table[i].id) || !is_message_text(table[i].text)) return false;
    for (std::size_t j = i + 1; j < N; ++j)
      if (table[i].id == table[j].id) return false;
  }
  return true;
}

// Not constexpr: a call of it while building names what went wrong in the compiler's report.
void no_message_has_this_identifier();
void a_message_of_this_table_is_malformed();

// The entry of a table by its identifier, found while the program is built: an identifier
// that the table does not hold, or a malformed table, stops the build.
template <std::size_t N>
consteval const MessageEntry& entry_in(const std::array<MessageEntry, N>& table, std::string_view id) {
  if (!well_formed_entries(table)) a_message_of_this_table_is_malformed();
  for (const MessageEntry& entry : table)
    if (entry.id == id) return entry;
  no_message_has_this_identifier();
  return table[0];
}

#endif
