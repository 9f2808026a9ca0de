#include "rules/case_codes.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/case_types.h"
#include "formdata/text.h"

namespace {

constexpr std::array messages{
    MessageEntry{"case-codes.none", recorded::fields(case_type_boxes, "the case-code boxes"),
                 "ERROR: NO CASE CODE CHECKED"},
    // The list of boxes is a line of the message, written without an indent.
    MessageEntry{"case-codes.more-than-one", recorded::checked_boxes_among(case_type_boxes),
                 "ERROR: MORE THAN ONE CASE CODE BOX IS CHECKED, THE BOXES ARE -\n"
                 "{boxes}"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

}  // namespace

std::span<const MessageEntry> case_code_messages() { return messages; }

void check_case_codes(CheckContext& ctx) {
  ctx.case_code_count = 0;
  std::string list;
  FieldList checked;
  for (const CaseType& type : case_types) {
    if (!is_checked(ctx.form.field(type.box))) continue;
    ++ctx.case_code_count;
    // Every name but that of the last case type carries a separator, checked or not after it.
    list += type.name;
    if (&type != &case_types.back()) list += "; ";
    checked.push_back(type.box);
  }
  if (ctx.case_code_count == 0)
    append_message(ctx.messages, message("case-codes.none"));
  else if (ctx.case_code_count >= 2)
    append_message(ctx.messages, message("case-codes.more-than-one"), FoundFields{checked}, {{"boxes", list}});
}
