#include "rules/case_codes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/field_map.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"

namespace {

struct CaseCodeBox {
  int field;
  std::string_view name;  // as it enters the case-code list, with its separator
};

// In field order; every name but the last carries "; ".
constexpr std::array<CaseCodeBox, 5> boxes{{
    {field::murder_box, "MURDER; "},
    {field::other_criminal_box, "OTHER CRIMINAL; "},
    {field::sdp_or_review_box, "SDP OR REVIEW; "},
    {field::c112_s12s_box, "C.112,S.12s; "},
    {field::other_non_criminal_box, "OTHER NON-CRIMINAL"},
}};

}  // namespace

void check_case_codes(CheckContext& ctx) {
  ctx.case_code_count = 0;
  std::string list;
  std::vector<int> checked;
  for (const CaseCodeBox& box : boxes) {
    if (!is_checked(ctx.form.field(box.field))) continue;
    ++ctx.case_code_count;
    list += box.name;
    checked.push_back(box.field);
  }
  if (ctx.case_code_count == 0) {
    std::vector<int> all;
    for (const CaseCodeBox& box : boxes) all.push_back(box.field);
    append_message(ctx.messages, MessageOrigin{message::case_codes_none.id, all}, {"ERROR: NO CASE CODE CHECKED"});
  } else if (ctx.case_code_count >= 2) {
    // The list is a line of the message, written without an indent.
    append_message(ctx.messages, MessageOrigin{message::case_codes_more_than_one.id, checked},
                   {"ERROR: MORE THAN ONE CASE CODE BOX IS CHECKED, THE BOXES ARE -", list});
  }
}
