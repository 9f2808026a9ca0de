// Any bytes as the saved form: loaded from a real file and checked by every rule group, for
// each form kind and several warning levels. Only the numeric overflow (6) and the full
// message list (8) may end a check; anything else, or a broken message list, is a fault.
//
// Input: one byte that chooses the form kind and the warning level, then the file's bytes.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "formdata/builtin_tables.h"
#include "formdata/fixed_point.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "platform/failure.h"
#include "platform/scripted_platform.h"
#include "rules/check_context.h"
#include "rules/rule_sequence.h"

namespace {

constexpr int form_channel = 2;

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
  ::unlink((scratch_folder + "/PX.SAV").c_str());
  ::rmdir(scratch_folder.c_str());
}

const std::string& form_path() {
  static const std::string path = [] {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bxq-fuzz.XXXXXX";
    if (!::mkdtemp(pattern.data())) fault("cannot create a scratch folder");
    scratch_folder = pattern;
    std::atexit(remove_scratch);
    return scratch_folder + "/PX.SAV";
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t choice = data[0];
  write_form(data + 1, size - 1);

  ScriptedPlatform io;
  FormData form;
  int lines = 0;
  try {
    load_form_data(io, form, form_path(), form_channel, lines);
  } catch (const Failure& f) {
    fault("the load of a regular file failed", f.code);
  }
  io.close(form_channel);
  if (lines < 0 || lines > form_field_count) fault("line count out of range", lines);

  MessageList messages;
  start_message_list(messages);
  FormKind kind = form_kind_for(lines);
  if ((choice & 3) == 1) kind = FormKind::main_form;
  if ((choice & 3) == 2) kind = FormKind::continuation_form;
  CheckContext ctx{form, messages, tables(), kind, warning_levels[(choice >> 2) & 7],
                   (choice & 0x20) ? "12-31-1999" : "03-05-1992"};

  try {
    run_rules(ctx);
  } catch (const Failure& f) {
    if (f.code == failure_code::message_list_full) {
      if (!messages.full()) fault("code 8 from a list that is not full");
    } else if (f.code != failure_code::overflow) {
      fault("a rule group raised an unexpected failure", f.code);
    }
  }

  if (messages.next_line < 5 || messages.next_line > message_capacity + 1) fault("next-line index", messages.next_line);
  for (const MessageRecord& r : messages.records)
    if (r.first_line < 1 || r.first_line >= messages.next_line) fault("message record past the list", r.first_line);
  for (int k = messages.next_line; k <= message_capacity; ++k)
    if (!messages.lines[k].empty()) fault("a line after the next-line index is filled", k);
  return 0;
}
