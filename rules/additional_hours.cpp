#include "rules/additional_hours.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"
#include "rules/hours_faults.h"

namespace {

struct AdditionalHours {
  int field;
  char letter;  // A or B
  std::string_view negative_id;
  std::string_view not_quarter_id;
  std::string_view unchecked_id;
};

constexpr AdditionalHours additional_a{field::additional_a_hours, 'A', message::additional_hours_a_negative.id,
                                       message::additional_hours_a_not_quarter.id,
                                       message::continuation_sheet_extra_a_unchecked.id};
constexpr AdditionalHours additional_b{field::additional_b_hours, 'B', message::additional_hours_b_negative.id,
                                       message::additional_hours_b_not_quarter.id,
                                       message::continuation_sheet_extra_b_unchecked.id};

void check_hours(CheckContext& ctx, const AdditionalHours& extra) {
  std::string_view text = ctx.form.field(extra.field);
  HoursFaults faults = hours_faults(text_to_fixed(text));
  std::string quoted = left_trim(text);
  std::string letter(1, extra.letter);
  if (faults.negative)
    append_message(
        ctx.messages, {extra.negative_id, {extra.field}},
        {"ERROR: THE HOURS (" + quoted + ") IN THE", "       ADDITIONAL " + letter + " HOURS ARE LESS THAN 0.0"});
  if (faults.not_quarter_hour)
    append_message(ctx.messages, {extra.not_quarter_id, {extra.field}},
                   {"ERROR: THE HOURS (" + quoted + ") IN THE ADDITIONAL " + letter + " HOURS",
                    "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS"});
}

// Hours on a continuation sheet count when the unrounded value is above 0, however small.
bool has_extra_hours(const CheckContext& ctx, const AdditionalHours& extra) {
  return text_to_number(ctx.form.field(extra.field)) > 0;
}

void check_sheet_for(CheckContext& ctx, const AdditionalHours& extra, bool sheet_checked) {
  if (!has_extra_hours(ctx, extra) || sheet_checked) return;
  append_message(ctx.messages, {extra.unchecked_id, {extra.field, field::continuation_sheet_box}},
                 {"ERROR: EXTRA " + std::string(1, extra.letter) + " HOURS (" + left_trim(ctx.form.field(extra.field)) +
                      ") ARE GREATER THAN ZERO",
                  "       BUT THE CONTINUATION SHEET BOX IS NOT CHECKED"});
}

}  // namespace

void check_additional_hours(CheckContext& ctx) {
  check_hours(ctx, additional_a);
  check_hours(ctx, additional_b);

  bool sheet_checked = is_checked(ctx.form.field(field::continuation_sheet_box));
  check_sheet_for(ctx, additional_a, sheet_checked);
  check_sheet_for(ctx, additional_b, sheet_checked);
  if (sheet_checked && !has_extra_hours(ctx, additional_a) && !has_extra_hours(ctx, additional_b))
    append_message(ctx.messages,
                   {message::continuation_sheet_checked_without_extra.id,
                    {field::additional_a_hours, field::additional_b_hours, field::continuation_sheet_box}},
                   {"ERROR: NEITHER THE EXTRA A NOR THE EXTRA B HOURS ARE GREATER",
                    "       THAN ZERO BUT THE CONTINUATION SHEET BOX IS CHECKED"});
}
