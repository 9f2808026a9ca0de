#include "rules/case_status.h"

#include <array>
#include <string_view>
#include <vector>

#include "formdata/field_map.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"

namespace {

struct StatusBox {
  int field;
  std::string_view list_line;  // how the box is named when several are checked
};

constexpr std::array<StatusBox, 4> status_boxes = {{
    {field::end_of_fiscal_year_box, "       - END OF FISCAL YEAR"},
    {field::interim_bill_box, "       - INTERIM BILL"},
    {field::case_disposed_box, "       - CASE DISPOSED THIS COURT, REMAINS OPEN ANOTHER TRIAL COURT"},
    {field::trial_rep_concluded_box, "       - TRIAL REP CONCLUDED OR CASE TRANSFERED TO ANOTHER ATTORNEY"},
}};

constexpr std::string_view more_than_one_line = "ERROR: MORE THAN ONE CASE STATUS CODE BOX IS CHECKED, THE BOXES ARE:";

// The error line followed by one line per checked box: two, three or four of them.
void append_more_than_one(CheckContext& ctx, const std::vector<const StatusBox*>& checked) {
  std::vector<int> fields;
  for (const StatusBox* box : checked) fields.push_back(box->field);
  MessageOrigin origin{message::case_status_more_than_one.id, fields};
  switch (checked.size()) {
    case 2:
      append_message(ctx.messages, origin, {more_than_one_line, checked[0]->list_line, checked[1]->list_line});
      break;
    case 3:
      append_message(ctx.messages, origin,
                     {more_than_one_line, checked[0]->list_line, checked[1]->list_line, checked[2]->list_line});
      break;
    default:
      append_message(ctx.messages, origin,
                     {more_than_one_line, checked[0]->list_line, checked[1]->list_line, checked[2]->list_line,
                      checked[3]->list_line});
      break;
  }
}

}  // namespace

void check_case_status(CheckContext& ctx) {
  std::vector<const StatusBox*> checked;
  for (const StatusBox& box : status_boxes)
    if (is_checked(ctx.form.field(box.field))) checked.push_back(&box);

  if (checked.empty())
    append_message(ctx.messages,
                   {message::case_status_none.id,
                    {field::end_of_fiscal_year_box, field::interim_bill_box, field::case_disposed_box,
                     field::trial_rep_concluded_box}},
                   {"ERROR: NO CASE STATUS CODE CHECKED"});
  else if (checked.size() > 1)
    append_more_than_one(ctx, checked);
}
