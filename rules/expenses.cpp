#include "rules/expenses.h"

#include <array>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"

namespace {

constexpr std::array messages{
    MessageEntry{"expenses.over-25", recorded::fields({field::non_travel_expenses}, "non-travel expenses"),
                 "WARNING: THE NON TRAVEL EXPENSES ($ {expenses}) ARE $25 OR GREATER.\n"
                 "         CHECK THE POLICIES AND PROCEDURES MANUAL"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

constexpr Fixed expenses_warning_dollars = whole(25);

}  // namespace

std::span<const MessageEntry> expense_messages() { return messages; }

void check_expenses(CheckContext& ctx) {
  std::string_view text = ctx.form.field(field::non_travel_expenses);
  if (text_to_fixed(text) < expenses_warning_dollars) return;
  append_message(ctx.messages, message("expenses.over-25"), {{"expenses", left_trim(text)}});
}
