#include "checker/json_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "formdata/field_map.h"
#include "formdata/message_catalog.h"
#include "formdata/message_list.h"
#include "platform/cp437.h"
#include "platform/standard_streams.h"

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

std::string form_name(const FileReport& report) {
  if (!report.form_kind) return "null";
  return *report.form_kind == FormKind::continuation_form ? "\"continuation\"" : "\"main\"";
}

std::string fields_array(const FieldList& fields) {
  std::string out = "[";
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + std::to_string(fields[i]);
  return out + "]";
}

std::string field_names_array(FormKind kind, const FieldList& fields) {
  std::string out = "[";
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + json_string(field_name(kind, fields[i]));
  return out + "]";
}

// One message: its lines from the first to the last stored, the separator left out.
std::string message_object(const MessageList& list, const MessageRecord& record, int last_line, FormKind kind) {
  std::string out = "{\"id\":" + json_string(record.id) + ",\"severity\":\"" +
                    std::string(severity_name(record.severity)) + "\",\"fields\":" + fields_array(record.fields) +
                    ",\"field_names\":" + field_names_array(kind, record.fields);
  if (record.grid_line != 0) out += ",\"grid_line\":" + std::to_string(record.grid_line);
  out += ",\"lines\":[";
  int end = std::min(record.first_line + record.line_count - 1, last_line);
  for (int k = record.first_line; k <= end; ++k) out += (k > record.first_line ? "," : "") + json_string(list.lines[k]);
  return out + "]}";
}

void json_begin(StandardStreams&, ReportRun&) {}

void json_file(StandardStreams& out, ReportRun& run, const FileReport& report) {
  out.write_output(json_file_report(report, run.warning_level));
  ++run.files_reported;
}

void json_end(StandardStreams&, ReportRun&) {}

}  // namespace

std::string json_string(std::string_view bytes) {
  std::string out = "\"";
  out.reserve(bytes.size() + 2);
  while (!bytes.empty()) {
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
  return out + "\"";
}

std::string json_file_report(const FileReport& report, Fixed warning_level) {
  std::array<int, 3> counts{};  // by severity: note, warning, error
  std::string messages = "[";
  // Only a check that ran through or filled the list has messages, whatever the list still holds.
  if (report.outcome == CheckOutcome::checked || report.outcome == CheckOutcome::overflowed) {
    for (const MessageRecord& record : report.messages.records) {
      if (record.first_line > report.last_line) break;
      if (messages.size() > 1) messages += ",";
      messages += message_object(report.messages, record, report.last_line,
                                 report.form_kind.value_or(FormKind::main_form));
      ++counts[static_cast<std::size_t>(record.severity)];
    }
  }
  messages += "]";

  std::string out = "{\"file\":" + json_string(report.name) + ",\"form\":" + form_name(report) +
                    ",\"warning_level\":" + decimal_text(warning_level) + ",\"status\":\"" +
                    std::string(status_name(report.outcome)) + "\"";
  if (!report.problem.empty()) out += ",\"reason\":" + json_string(report.problem);
  if (!report.notices.empty()) {
    out += ",\"notices\":[";
    for (std::size_t i = 0; i < report.notices.size(); ++i) out += (i > 0 ? "," : "") + json_string(report.notices[i]);
    out += "]";
  }
  out += ",\"counts\":{\"ERROR\":" + std::to_string(counts[static_cast<std::size_t>(Severity::error)]) +
         ",\"WARNING\":" + std::to_string(counts[static_cast<std::size_t>(Severity::warning)]) +
         ",\"NOTE\":" + std::to_string(counts[static_cast<std::size_t>(Severity::note)]) + "}";
  return out + ",\"messages\":" + messages + "}\n";
}

const ReportFormat json_report_format{"json", json_begin, json_file, json_end};
