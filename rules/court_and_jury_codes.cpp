#include "rules/court_and_jury_codes.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/message_catalog.h"

namespace {

const std::string quote = "\"";  // character 34

// The place of the first table entry with exactly the same characters, 0 when none has.
int court_code_position(const BuiltinTables& tables, std::string_view code) {
  for (int k = 1; k <= court_code_count; ++k)
    if (tables.court_codes[k] == code) return k;
  return 0;
}

void check_court_code(CheckContext& ctx) {
  std::string_view code = ctx.form.field(field::court_code);
  ctx.court_code_position = court_code_position(ctx.tables, code);
  if (ctx.court_code_position == 0)
    append_message(ctx.messages, MessageOrigin{message::court_invalid_code.id, {field::court_code}},
                   {"ERROR: " + quote + std::string(code) + quote + " IS NOT A VALID COURT CODE"});
}

void check_jury_code(CheckContext& ctx) {
  std::string_view jury = ctx.form.field(field::jury_code);
  if (jury == "J") return;
  if (jury == "j") {
    append_message(ctx.messages, MessageOrigin{message::jury_small_j.id, {field::jury_code}},
                   {"WARNING: JURY CODE IS A SMALL CASE " + quote + "j" + quote});
    return;
  }
  if (jury == " " || jury.empty()) return;
  append_message(ctx.messages, MessageOrigin{message::jury_invalid.id, {field::jury_code}},
                 {"ERROR: JURY CODE " + quote + std::string(jury) + quote + " IS NOT A " + quote + "J" + quote +
                  " OR A <SPACE>"});
}

}  // namespace

void check_court_and_jury_codes(CheckContext& ctx) {
  check_court_code(ctx);
  check_jury_code(ctx);
}
