#include "rules/court_and_jury_codes.h"

#include <array>
#include <string_view>

#include "formdata/field_map.h"

namespace {

constexpr std::array messages{
    MessageEntry{"court.invalid-code", recorded::fields({field::court_code}, "court code"),
                 "ERROR: \"{court code}\" IS NOT A VALID COURT CODE"},
    MessageEntry{"jury.small-j", recorded::fields({field::jury_code}, "jury code"),
                 "WARNING: JURY CODE IS A SMALL CASE \"j\""},
    MessageEntry{"jury.invalid", recorded::fields({field::jury_code}, "jury code"),
                 "ERROR: JURY CODE \"{jury code}\" IS NOT A \"J\" OR A <SPACE>"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

// The place of the first table entry with exactly the same characters, 0 when none has.
int court_code_position(const BuiltinTables& tables, std::string_view code) {
  for (int k = 1; k <= court_code_count; ++k)
    if (tables.court_codes[k] == code) return k;
  return 0;
}

void check_court_code(CheckContext& ctx) {
  std::string_view code = ctx.form.field(field::court_code);
  ctx.court_code_position = court_code_position(ctx.tables, code);
  if (ctx.court_code_position == 0) append_message(ctx.messages, message("court.invalid-code"), {{"court code", code}});
}

void check_jury_code(CheckContext& ctx) {
  std::string_view jury = ctx.form.field(field::jury_code);
  if (jury == "J") return;
  if (jury == "j") {
    append_message(ctx.messages, message("jury.small-j"));
    return;
  }
  if (jury == " " || jury.empty()) return;
  append_message(ctx.messages, message("jury.invalid"), {{"jury code", jury}});
}

}  // namespace

std::span<const MessageEntry> court_and_jury_code_messages() { return messages; }

void check_court_and_jury_codes(CheckContext& ctx) {
  check_court_code(ctx);
  check_jury_code(ctx);
}
