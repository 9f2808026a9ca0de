#include "rules/court_and_jury_codes.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"

namespace {

constexpr std::string_view invalid_court_id = "court.invalid-code";
constexpr std::string_view small_j_id = "jury.small-j";
constexpr std::string_view invalid_jury_id = "jury.invalid";

const std::string quote = "\"";  // character 34

// The place of the first table entry with exactly the same characters, 0 when none has.
int court_code_position(const BuiltinTables& tables, const std::string& code) {
  for (int k = 1; k <= court_code_count; ++k)
    if (tables.court_codes[k] == code) return k;
  return 0;
}

void check_court_code(CheckContext& ctx) {
  const std::string& code = ctx.form.field(field::court_code);
  ctx.court_code_position = court_code_position(ctx.tables, code);
  if (ctx.court_code_position == 0)
    append_message(ctx.messages, MessageOrigin{invalid_court_id, {field::court_code}},
                   {"ERROR: " + quote + code + quote + " IS NOT A VALID COURT CODE"});
}

void check_jury_code(CheckContext& ctx) {
  const std::string& jury = ctx.form.field(field::jury_code);
  if (jury == "J") return;
  if (jury == "j") {
    append_message(ctx.messages, MessageOrigin{small_j_id, {field::jury_code}},
                   {"WARNING: JURY CODE IS A SMALL CASE " + quote + "j" + quote});
    return;
  }
  if (jury == " " || jury.empty()) return;
  append_message(ctx.messages, MessageOrigin{invalid_jury_id, {field::jury_code}},
                 {"ERROR: JURY CODE " + quote + jury + quote + " IS NOT A " + quote + "J" + quote +
                  " OR A <SPACE>"});
}

}  // namespace

void check_court_and_jury_codes(CheckContext& ctx) {
  check_court_code(ctx);
  check_jury_code(ctx);
}
