#include "rules/expenses.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"

namespace {
constexpr std::string_view over_25_id = "expenses.over-25";
constexpr Fixed expenses_warning_dollars = whole(25);
}  // namespace

void check_expenses(CheckContext& ctx) {
  const std::string& text = ctx.form.field(field::non_travel_expenses);
  if (to_fixed(text_to_number(text)) < expenses_warning_dollars) return;
  append_message(ctx.messages, MessageOrigin{over_25_id, {field::non_travel_expenses}},
                 {"WARNING: THE NON TRAVEL EXPENSES ($ " + left_trim(text) + ") ARE $25 OR GREATER.",
                  "         CHECK THE POLICIES AND PROCEDURES MANUAL"});
}
