#include "rules/case_codes.h"

#include <string>
#include <vector>

#include "formdata/case_types.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"

void check_case_codes(CheckContext& ctx) {
  ctx.case_code_count = 0;
  std::string list;
  std::vector<int> checked;
  for (const CaseType& type : case_types) {
    if (!is_checked(ctx.form.field(type.box))) continue;
    ++ctx.case_code_count;
    // Every name but that of the last case type carries a separator, checked or not after it.
    list += type.name;
    if (&type != &case_types.back()) list += "; ";
    checked.push_back(type.box);
  }
  if (ctx.case_code_count == 0) {
    append_message(ctx.messages, MessageOrigin{message::case_codes_none.id, case_type_boxes()},
                   {"ERROR: NO CASE CODE CHECKED"});
  } else if (ctx.case_code_count >= 2) {
    // The list is a line of the message, written without an indent.
    append_message(ctx.messages, MessageOrigin{message::case_codes_more_than_one.id, checked},
                   {"ERROR: MORE THAN ONE CASE CODE BOX IS CHECKED, THE BOXES ARE -", list});
  }
}
