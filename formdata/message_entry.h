#ifndef FORMDATA_MESSAGE_ENTRY_H
#define FORMDATA_MESSAGE_ENTRY_H
// A message the data check can append, defined once: its identifier (the rule group, a point,
// the message within the group), the fields it records, and its text, from which its severity
// follows. Each rule group keeps the entries of its messages in a table of its own; a rule
// appends a message by its entry, filling in the inserted parts of the text.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

// A name of an inserted part as one number: its size and its first seven characters, so that
// names of up to seven characters are the same exactly when their keys are. Names written in
// the program have their keys worked out while it is built.
constexpr std::uint64_t name_key(std::string_view name) {
  std::uint64_t key = std::min<std::size_t>(name.size(), 255);
  for (std::size_t k = 0; k < 7; ++k) key = key << 8 | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
  return key;
}

// A run of a message's text, found while the program is built: characters as they stand, or
// an inserted part by the number of its name; a line of the message may end after it.
struct TextPart {
  std::uint16_t offset = 0;  // into the text
  std::uint8_t length = 0;
  std::uint8_t name = 0;     // 0 for characters as they stand, else 1 + the index into the names
  bool ends_line = false;
};

// The most runs a message's text is made of, and the most names it inserts.
constexpr std::size_t text_part_capacity = 32;
constexpr std::size_t text_name_capacity = 8;
// A text of more runs or names, or of a run of more than 255 characters, raises
// std::length_error; while building, the call stops the build.
[[noreturn]] void a_message_text_is_too_large();

struct MessageEntry {
  std::string_view id;
  RecordedFields fields;
  // The lines, each ended by a line feed but the last; an inserted part is written {name}.
  std::string_view text;
  Severity severity;
  int line_count;
  // The text as its runs, and the names it inserts, each once: appending the message reads
  // each run once and looks each name up once.
  std::array<TextPart, text_part_capacity> parts{};
  std::size_t part_count = 0;
  std::array<std::string_view, text_name_capacity> names{};
  std::array<std::uint64_t, text_name_capacity> name_keys{};
  std::size_t name_count = 0;

  constexpr MessageEntry(std::string_view identifier, RecordedFields recorded, std::string_view message_text)
      : id(identifier),
        fields(recorded),
        text(message_text),
        severity(severity_of(message_text)),
        line_count(1 + static_cast<int>(std::count(message_text.begin(), message_text.end(), '\n'))) {
    // Balanced braces are held to while building (is_message_text); here a brace only starts
    // or ends a name.
    std::size_t run = 0;
    auto add = [&](std::size_t end, std::size_t name, bool ends_line) {
      if (part_count == text_part_capacity || end - run > 255) a_message_text_is_too_large();
      parts[part_count++] = {static_cast<std::uint16_t>(run), static_cast<std::uint8_t>(end - run),
                             static_cast<std::uint8_t>(name), ends_line};
    };
    bool line_has_runs = false;
    for (std::size_t k = 0; k <= text.size(); ++k) {
      char c = k < text.size() ? text[k] : '\n';
      if (c == '{') {
        if (k > run) add(k, 0, false);
        line_has_runs = line_has_runs || k > run;
        run = k + 1;
      } else if (c == '}') {
        add(k, 1 + name_index(text.substr(run, k - run)), false);
        line_has_runs = true;
        run = k + 1;
      } else if (c == '\n') {
        // The line's last run ends it; an empty line is an empty run.
        if (k > run || !line_has_runs)
          add(k, 0, true);
        else
          parts[part_count - 1].ends_line = true;
        line_has_runs = false;
        run = k + 1;
      }
    }
  }

  constexpr std::string_view first_line() const { return text.substr(0, text.find('\n')); }

 private:
  // The index of a name among those of the text, added where it is new.
  constexpr std::size_t name_index(std::string_view name) {
    for (std::size_t i = 0; i < name_count; ++i)
      if (names[i] == name) return i;
    if (name_count == text_name_capacity) a_message_text_is_too_large();
    names[name_count] = name;
    name_keys[name_count] = name_key(name);
    return name_count++;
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
