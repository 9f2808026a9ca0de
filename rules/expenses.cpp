#include "rules/expenses.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"

namespace {
constexpr Fixed expenses_warning_dollars = whole(25);
}  // namespace

void check_expenses(CheckContext& ctx) {
  std::string_view text = ctx.form.field(field::non_travel_expenses);
  if (text_to_fixed(text) < expenses_warning_dollars) return;
  append_message(ctx.messages, MessageOrigin{message::expenses_over_25.id, {field::non_travel_expenses}},
                 {"WARNING: THE NON TRAVEL EXPENSES ($ " + left_trim(text) + ") ARE $25 OR GREATER.",
                  "         CHECK THE POLICIES AND PROCEDURES MANUAL"});
}
