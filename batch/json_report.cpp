#include "batch/json_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>

#include "files/standard_streams.h"
#include "formdata/field_map.h"
#include "formdata/message_list.h"
#include "platform/cp437.h"
#include "platform/local_date.h"

namespace {

void append_unicode_escape(std::string& out, unsigned code) {
  static constexpr char hex[] = "0123456789abcdef";
  out += "\\u00";
  out += hex[(code >> 4) & 0xF];
  out += hex[code & 0xF];
}

// A character of one byte: quotes and backslashes escaped, and the controls C0 and DEL.
void append_ascii(std::string& out, char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  auto code = static_cast<unsigned char>(c);
  if (code < 0x20 || code == 0x7F)
    append_unicode_escape(out, code);
  else
    out += c;
}

// The bytes that stand in a JSON string as they are: printable ASCII but the quote and backslash.
constexpr std::array<bool, 256> plain_bytes = [] {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x7F; ++c) table[c] = c != '"' && c != '\\';
  return table;
}();

}  // namespace

// Runs of plain ASCII are added at once.
void append_json_string(std::string& out, std::string_view bytes) {
  out += '"';
  while (!bytes.empty()) {
    std::size_t plain = 0;
    while (plain < bytes.size() && plain_bytes[static_cast<unsigned char>(bytes[plain])]) ++plain;
    if (plain > 0) {
      out.append(bytes.substr(0, plain));
      bytes.remove_prefix(plain);
      continue;
    }
    std::size_t length = utf8_sequence_length(bytes);
    if (length == 1) {
      append_ascii(out, bytes[0]);
    } else if (length == 0) {
      out += cp437_to_utf8(static_cast<std::uint8_t>(bytes[0]));
      length = 1;
    } else if (is_c1_control(bytes.substr(0, length))) {
      append_unicode_escape(out, static_cast<std::uint8_t>(bytes[1]));
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  out += '"';
}

namespace {

void append_number(std::string& out, long long value) {
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

// Items as a JSON array, each added by `append_item`.
template <class Items, class AppendItem>
void append_json_array(std::string& out, const Items& items, AppendItem append_item) {
  out += '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ',';
    first = false;
    append_item(out, item);
  }
  out += ']';
}

std::string_view status_name(CheckOutcome outcome) {
  switch (outcome) {
    case CheckOutcome::checked: return "checked";
    case CheckOutcome::overflowed: return "overflow";
    case CheckOutcome::unreadable: return "unreadable";
    case CheckOutcome::numeric_overflow: return "numeric-overflow";
    case CheckOutcome::failed: return "failed";
  }
  return "failed";
}

std::string_view form_name(const FileReport& report) {
  if (!report.form_kind) return "null";
  return *report.form_kind == FormKind::continuation_form ? "\"continuation\"" : "\"main\"";
}

// One message: its lines from the first to the last stored, the separator left out.
void append_message_object(std::string& out, const MessageList& list, const MessageRecord& record, int last_line,
                           FormKind kind) {
  out += "{\"id\":";
  append_json_string(out, record.entry->id);
  out += ",\"severity\":\"";
  out += severity_name(record.entry->severity);
  out += "\",\"fields\":";
  append_json_array(out, record.fields, append_number);
  out += ",\"field_names\":";
  append_json_array(out, record.fields,
                    [kind](std::string& to, int field) { append_json_string(to, field_name(kind, field)); });
  if (record.grid_line != 0) {
    out += ",\"grid_line\":";
    append_number(out, record.grid_line);
  }
  out += ",\"lines\":";
  int end = std::min(record.first_line + record.line_count - 1, last_line);
  auto lines = std::span(list.lines).subspan(static_cast<std::size_t>(record.first_line),
                                             static_cast<std::size_t>(std::max(end - record.first_line + 1, 0)));
  append_json_array(out, lines, append_json_string);
  out += '}';
}

}  // namespace

void append_json_file_report(std::string& out, const FileReport& report, Fixed warning_level,
                             std::optional<std::time_t> checked_at) {
  out += "{\"file\":";
  append_json_string(out, report.name);
  if (checked_at) {
    out += ",\"checked_at\":";
    append_json_string(out, rfc3339_local_time(*checked_at));
  }
  out += ",\"form\":";
  out += form_name(report);
  out += ",\"warning_level\":";
  out += decimal_text(warning_level);
  out += ",\"status\":\"";
  out += status_name(report.outcome);
  out += '"';
  if (!report.problem.empty()) {
    out += ",\"reason\":";
    append_json_string(out, report.problem);
  }
  if (!report.notices.empty()) {
    out += ",\"notices\":";
    append_json_array(out, report.notices, append_json_string);
  }
  // Only a check that ran through or filled the list has messages, whatever the list still holds.
  bool has_messages = report.outcome == CheckOutcome::checked || report.outcome == CheckOutcome::overflowed;
  std::size_t shown = 0;  // the records of the messages shown, from the first
  std::array<int, 3> counts{};  // by severity: note, warning, error
  if (has_messages) {
    for (const MessageRecord& record : report.messages.records) {
      if (record.first_line > report.last_line) break;
      ++counts[static_cast<std::size_t>(record.entry->severity)];
      ++shown;
    }
  }
  out += ",\"counts\":{\"ERROR\":";
  append_number(out, counts[static_cast<std::size_t>(Severity::error)]);
  out += ",\"WARNING\":";
  append_number(out, counts[static_cast<std::size_t>(Severity::warning)]);
  out += ",\"NOTE\":";
  append_number(out, counts[static_cast<std::size_t>(Severity::note)]);
  out += "},\"messages\":";
  append_json_array(out, std::span(report.messages.records).first(shown), [&](std::string& to, const MessageRecord& r) {
    append_message_object(to, report.messages, r, report.last_line, report.form_kind.value_or(FormKind::main_form));
  });
  out += "}\n";
}

namespace {

void json_file(StandardStreams& out, ReportRun& run, const FileReport& report) {
  run.text.clear();
  append_json_file_report(run.text, report, run.warning_level, run.checked_at);
  out.write_output(run.text);
  ++run.files_reported;
}

}  // namespace

const ReportFormat json_report_format{"json", json_file};
