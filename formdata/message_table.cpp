#include "formdata/message_table.h"

namespace {

// A cell of the markdown table as code, so that spaces and signs stand as they are.
std::string code_cell(std::string_view text) { return "`" + std::string(text) + "`"; }

}  // namespace

std::string message_table_markdown(std::span<const MessageEntry* const> entries) {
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
  for (const MessageEntry* entry : entries) {
    out += "| " + code_cell(entry->id) + " | " + std::string(severity_name(entry->severity)) + " | ";
    out += recorded_fields_in_words(entry->fields);
    out += " | " + code_cell(entry->first_line()) + " |\n";
  }
  return out;
}
