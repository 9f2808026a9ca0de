#include "formdata/message_catalog.h"

namespace {

constexpr std::string_view severity_prefix(Severity severity) {
  switch (severity) {
    case Severity::error: return "ERROR: ";
    case Severity::warning: return "WARNING: ";
    case Severity::note: return "NOTE: ";
  }
  return "";
}

// Every first line opens with the word of its severity, as the list reads it back.
constexpr bool severities_agree_with_first_lines() {
  for (const MessageEntry* entry : message_catalog)
    if (!entry->first_line.starts_with(severity_prefix(entry->severity))) return false;
  return true;
}

constexpr bool identifiers_are_unique() {
  for (std::size_t i = 0; i < message_catalog.size(); ++i)
    for (std::size_t j = i + 1; j < message_catalog.size(); ++j)
      if (message_catalog[i]->id == message_catalog[j]->id) return false;
  return true;
}

// An identifier is a group and a message, lower-case words joined by hyphens: "grid.over-24".
constexpr bool identifiers_are_well_formed() {
  for (const MessageEntry* entry : message_catalog) {
    std::string_view id = entry->id;
    std::size_t point = id.find('.');
    if (point == std::string_view::npos || point == 0 || point + 1 == id.size()) return false;
    if (id.find('.', point + 1) != std::string_view::npos) return false;
    for (char c : id)
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  }
  return true;
}

static_assert(severities_agree_with_first_lines(), "a first line does not open with its severity");
static_assert(identifiers_are_unique(), "two messages share an identifier");
static_assert(identifiers_are_well_formed(), "an identifier is not group.message");

// A cell of the markdown table as code, so that spaces and signs stand as they are.
std::string code_cell(std::string_view text) { return "`" + std::string(text) + "`"; }

}  // namespace

std::string_view severity_name(Severity severity) {
  std::string_view prefix = severity_prefix(severity);
  return prefix.substr(0, prefix.find(':'));
}

std::string message_table_markdown() {
  std::string out =
      "# Messages of the data check\n"
      "\n"
      "Every message that `bxq` and `bxq-check` can report, in the order in which a check can\n"
      "append them. The identifier names the rule group and the message; `bxq-check --format json`\n"
      "reports it with the message's severity, the form fields it records and, for the service-line\n"
      "grid, its grid line. Fields are line numbers of the saved form. Line L of the grid takes 18\n"
      "fields from field 23 + 18 x (L - 1) on a main form (from 11 + 18 x (L - 1) on a continuation\n"
      "form): month, day, year, then the 15 hour columns. In the first lines, `{...}` stands for a\n"
      "text the message inserts.\n"
      "\n"
      "This file is generated: `build/bxq-check --list-messages > MESSAGES.md`.\n"
      "\n"
      "| identifier | severity | fields | first line |\n"
      "|---|---|---|---|\n";
  for (const MessageEntry* entry : message_catalog) {
    out += "| " + code_cell(entry->id) + " | " + std::string(severity_name(entry->severity)) + " | ";
    out += entry->fields.empty() ? std::string("none") : std::string(entry->fields);
    out += " | " + code_cell(entry->first_line) + " |\n";
  }
  return out;
}
