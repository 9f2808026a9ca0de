// Any bytes as the saved form: loaded from a real file and checked by every rule group, for
// each form kind and several warning levels. Only the numeric overflow (6) and the full
// message list (8) may end a check; anything else, or a broken message list, is a fault.
//
// The check's JSON report, with a file name taken from the input as well, is one line of
// well-formed JSON in valid UTF-8, whatever bytes the fields and the name hold.
//
// Input: one byte that chooses the form kind and the warning level, then the file's bytes.

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "batch/batch_report.h"
#include "batch/json_report.h"
#include "formdata/builtin_tables.h"
#include "formdata/fixed_point.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "rules/check_context.h"
#include "rules/rule_sequence.h"
#include "tests/support/scripted_platform.h"

namespace {

// Warning levels from the lowest to the highest a check accepts, the default among them.
const std::array<Fixed, 8> warning_levels = {Fixed{0},      Fixed{1},      Fixed{2500},   whole(1),
                                             whole(8),      Fixed{125000}, Fixed{237500}, whole(24)};

[[noreturn]] void fault(const char* what, int code = 0) {
  std::fprintf(stderr, "form_check_fuzz: %s (code %d)\n", what, code);
  std::abort();
}

// A scratch folder of this process for the form file, removed when the fuzzer ends.
std::string scratch_folder;

void remove_scratch() {
  if (scratch_folder.empty()) return;
  ::unlink((scratch_folder + "/" + form_file_name).c_str());
  ::rmdir(scratch_folder.c_str());
}

const std::string& form_path() {
  static const std::string path = [] {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bxq-fuzz.XXXXXX";
    if (!::mkdtemp(pattern.data())) fault("cannot create a scratch folder");
    scratch_folder = pattern;
    std::atexit(remove_scratch);
    return scratch_folder + "/" + form_file_name;
  }();
  return path;
}

void write_form(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(form_path().c_str(), "wb");
  if (!f) fault("cannot write the form file");
  if (size > 0 && std::fwrite(data, 1, size, f) != size) fault("short write of the form file");
  if (std::fclose(f) != 0) fault("cannot close the form file");
}

const BuiltinTables& tables() {
  static const BuiltinTables filled = [] {
    BuiltinTables t;
    fill_builtin_tables(t);
    return t;
  }();
  return filled;
}


// A strict reader of one JSON value; false at the first thing JSON does not allow.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}
  bool document() {
    skip_blanks();
    if (!value()) return false;
    skip_blanks();
    return i_ == s_.size();
  }

 private:
  bool value() {
    if (++depth_ > 64) return false;
    bool ok = false;
    skip_blanks();
    if (i_ >= s_.size()) return false;
    switch (s_[i_]) {
      case '{': ok = members('}', true); break;
      case '[': ok = members(']', false); break;
      case '"': ok = string(); break;
      case 't': ok = word("true"); break;
      case 'f': ok = word("false"); break;
      case 'n': ok = word("null"); break;
      default: ok = number(); break;
    }
    --depth_;
    return ok;
  }
  bool members(char close, bool object) {
    ++i_;
    skip_blanks();
    if (i_ < s_.size() && s_[i_] == close) return ++i_, true;
    for (;;) {
      skip_blanks();
      if (object) {
        if (i_ >= s_.size() || s_[i_] != '"' || !string()) return false;
        skip_blanks();
        if (i_ >= s_.size() || s_[i_++] != ':') return false;
      }
      if (!value()) return false;
      skip_blanks();
      if (i_ >= s_.size()) return false;
      char c = s_[i_++];
      if (c == close) return true;
      if (c != ',') return false;
    }
  }
  bool string() {
    ++i_;
    while (i_ < s_.size()) {
      auto c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (i_ >= s_.size()) return false;
      char e = s_[i_++];
      if (e == 'u') {
        for (int k = 0; k < 4; ++k, ++i_)
          if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_]))) return false;
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }
  bool number() {
    std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return false;
    }
    if (i_ < s_.size() && s_[i_] == '.' && (++i_, !digits())) return false;
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    return i_ > start;
  }
  bool digits() {
    std::size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > start;
  }
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  void skip_blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int depth_ = 0;
};

// Whether every byte sequence is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = b(i);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
      n = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    if (n > 1 && (b(i + 1) < low || b(i + 1) > high)) return false;
    for (std::size_t k = 2; k < n; ++k)
      if (b(i + k) < 0x80 || b(i + k) > 0xBF) return false;
    i += n;
  }
  return true;
}

void check_json_report(const std::string& name, CheckOutcome outcome, const MessageList& messages, FormKind kind,
                       Fixed level) {
  int last_line = outcome == CheckOutcome::checked      ? last_line_to_show(messages)
                  : outcome == CheckOutcome::overflowed ? message_capacity
                                                        : 0;
  std::string problem = outcome == CheckOutcome::numeric_overflow ? "a number too large" : "";
  FileReport report{name, outcome, messages, last_line, outcome == CheckOutcome::checked ? 0 : 2, problem, kind};
  std::string json;
  append_json_file_report(json, report, level);
  if (json.empty() || json.back() != '\n') fault("JSON report not ended by a line feed");
  json.pop_back();
  if (json.find('\n') != std::string::npos) fault("JSON report spans several lines");
  if (!valid_utf8(json)) fault("JSON report is not valid UTF-8");
  if (!JsonReader(json).document()) fault("JSON report is not well-formed JSON");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t choice = data[0];
  write_form(data + 1, size - 1);

  ScriptedPlatform io;
  FormData form;
  int lines = 0;
  try {
    load_form_data(io.channels, form, form_path(), form_channel, lines);
  } catch (const Failure& f) {
    fault("the load of a regular file failed", f.code);
  }
  io.channels.close(form_channel);
  if (lines < 0 || lines > form_field_count) fault("line count out of range", lines);

  MessageList messages;
  start_message_list(messages);
  FormKind kind = form_kind_for(lines);
  if ((choice & 3) == 1) kind = FormKind::main_form;
  if ((choice & 3) == 2) kind = FormKind::continuation_form;
  CheckContext ctx{form, messages, tables(), kind, warning_levels[(choice >> 2) & 7],
                   (choice & 0x20) ? "12-31-1999" : "03-05-1992"};

  CheckOutcome outcome = CheckOutcome::checked;
  try {
    run_rules(ctx);
  } catch (const Failure& f) {
    if (f.code == failure_code::message_list_full) {
      if (!messages.full()) fault("code 8 from a list that is not full");
      outcome = CheckOutcome::overflowed;
    } else if (f.code == failure_code::overflow) {
      outcome = CheckOutcome::numeric_overflow;
    } else {
      fault("a rule group raised an unexpected failure", f.code);
    }
  }

  if (messages.next_line < 5 || messages.next_line > message_capacity + 1) fault("next-line index", messages.next_line);
  for (const MessageRecord& r : messages.records) {
    if (r.first_line < 1 || r.first_line >= messages.next_line) fault("message record past the list", r.first_line);
    if (!records_declared_fields(r.entry->fields, kind, r.fields, r.grid_line))
      fault("a message records other fields than its entry declares", r.first_line);
  }
  for (int k = messages.next_line; k <= message_capacity; ++k)
    if (!messages.lines[k].empty()) fault("a line after the next-line index is filled", k);
  // A file name of any bytes: the first line of the form.
  std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  name = name.substr(0, name.find('\r')).substr(0, 64);
  check_json_report(name, outcome, messages, kind, ctx.warning_level);
  return 0;
}
