#include "rules/case_status.h"

#include <array>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/text.h"

namespace {

struct StatusBox {
  int field;
  std::string_view name;  // how the box is named when several are checked
};

constexpr std::array<StatusBox, 4> status_boxes = {{
    {field::end_of_fiscal_year_box, "END OF FISCAL YEAR"},
    {field::interim_bill_box, "INTERIM BILL"},
    {field::case_disposed_box, "CASE DISPOSED THIS COURT, REMAINS OPEN ANOTHER TRIAL COURT"},
    {field::trial_rep_concluded_box, "TRIAL REP CONCLUDED OR CASE TRANSFERED TO ANOTHER ATTORNEY"},
}};

constexpr FieldList status_box_fields = [] {
  FieldList fields;
  for (const StatusBox& box : status_boxes) fields.push_back(box.field);
  return fields;
}();

constexpr std::array messages{
    MessageEntry{"case-status.none", recorded::fields(status_box_fields, "the case-status boxes"),
                 "ERROR: NO CASE STATUS CODE CHECKED"},
    // A line for each box checked: two, three or four of them.
    MessageEntry{"case-status.more-than-one", recorded::checked_boxes_among(status_box_fields),
                 "ERROR: MORE THAN ONE CASE STATUS CODE BOX IS CHECKED, THE BOXES ARE:\n"
                 "       - {box 1}\n"
                 "       - {box 2}\n"
                 "       - {box 3}\n"
                 "       - {box 4}"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

}  // namespace

std::span<const MessageEntry> case_status_messages() { return messages; }

void check_case_status(CheckContext& ctx) {
  FieldList checked;
  std::array<std::string_view, status_boxes.size()> names{};
  for (const StatusBox& box : status_boxes) {
    if (!is_checked(ctx.form.field(box.field))) continue;
    names[checked.size()] = box.name;
    checked.push_back(box.field);
  }
  if (checked.empty())
    append_message(ctx.messages, message("case-status.none"));
  else if (checked.size() > 1)
    append_message(ctx.messages, message("case-status.more-than-one"), FoundFields{checked},
                   {{"box 1", names[0]}, {"box 2", names[1]}, {"box 3", names[2]}, {"box 4", names[3]}},
                   1 + static_cast<int>(checked.size()));
}
