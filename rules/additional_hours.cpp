#include "rules/additional_hours.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "rules/hours_faults.h"

namespace {

constexpr std::array messages{
    MessageEntry{"additional-hours.a-negative", recorded::fields({field::additional_a_hours}, "additional A hours"),
                 "ERROR: THE HOURS ({hours}) IN THE\n"
                 "       ADDITIONAL A HOURS ARE LESS THAN 0.0"},
    MessageEntry{"additional-hours.a-not-quarter", recorded::fields({field::additional_a_hours}, "additional A hours"),
                 "ERROR: THE HOURS ({hours}) IN THE ADDITIONAL A HOURS\n"
                 "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS"},
    MessageEntry{"additional-hours.b-negative", recorded::fields({field::additional_b_hours}, "additional B hours"),
                 "ERROR: THE HOURS ({hours}) IN THE\n"
                 "       ADDITIONAL B HOURS ARE LESS THAN 0.0"},
    MessageEntry{"additional-hours.b-not-quarter", recorded::fields({field::additional_b_hours}, "additional B hours"),
                 "ERROR: THE HOURS ({hours}) IN THE ADDITIONAL B HOURS\n"
                 "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS"},
    MessageEntry{"continuation-sheet.extra-a-unchecked",
                 recorded::fields({field::additional_a_hours, field::continuation_sheet_box},
                                  "additional A hours, CONTINUATION SHEET box"),
                 "ERROR: EXTRA A HOURS ({hours}) ARE GREATER THAN ZERO\n"
                 "       BUT THE CONTINUATION SHEET BOX IS NOT CHECKED"},
    MessageEntry{"continuation-sheet.extra-b-unchecked",
                 recorded::fields({field::additional_b_hours, field::continuation_sheet_box},
                                  "additional B hours, CONTINUATION SHEET box"),
                 "ERROR: EXTRA B HOURS ({hours}) ARE GREATER THAN ZERO\n"
                 "       BUT THE CONTINUATION SHEET BOX IS NOT CHECKED"},
    MessageEntry{"continuation-sheet.checked-without-extra",
                 recorded::fields({field::additional_a_hours, field::additional_b_hours, field::continuation_sheet_box},
                                  "additional A and B hours, CONTINUATION SHEET box"),
                 "ERROR: NEITHER THE EXTRA A NOR THE EXTRA B HOURS ARE GREATER\n"
                 "       THAN ZERO BUT THE CONTINUATION SHEET BOX IS CHECKED"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

struct AdditionalHours {
  int field;
  const MessageEntry& negative;
  const MessageEntry& not_quarter_hour;
  const MessageEntry& sheet_unchecked;
};

constexpr AdditionalHours additional_a{field::additional_a_hours, message("additional-hours.a-negative"),
                                       message("additional-hours.a-not-quarter"),
                                       message("continuation-sheet.extra-a-unchecked")};
constexpr AdditionalHours additional_b{field::additional_b_hours, message("additional-hours.b-negative"),
                                       message("additional-hours.b-not-quarter"),
                                       message("continuation-sheet.extra-b-unchecked")};

void check_hours(CheckContext& ctx, const AdditionalHours& extra) {
  std::string_view text = ctx.form.field(extra.field);
  HoursFaults faults = hours_faults(text_to_fixed(text));
  std::string hours = left_trim(text);
  if (faults.negative) append_message(ctx.messages, extra.negative, {{"hours", hours}});
  if (faults.not_quarter_hour) append_message(ctx.messages, extra.not_quarter_hour, {{"hours", hours}});
}

// Hours on a continuation sheet count when the unrounded value is above 0, however small.
bool has_extra_hours(const CheckContext& ctx, const AdditionalHours& extra) {
  return text_to_number(ctx.form.field(extra.field)) > 0;
}

void check_sheet_for(CheckContext& ctx, const AdditionalHours& extra, bool sheet_checked) {
  if (!has_extra_hours(ctx, extra) || sheet_checked) return;
  append_message(ctx.messages, extra.sheet_unchecked, {{"hours", left_trim(ctx.form.field(extra.field))}});
}

}  // namespace

std::span<const MessageEntry> additional_hours_messages() { return messages; }

void check_additional_hours(CheckContext& ctx) {
  check_hours(ctx, additional_a);
  check_hours(ctx, additional_b);

  bool sheet_checked = is_checked(ctx.form.field(field::continuation_sheet_box));
  check_sheet_for(ctx, additional_a, sheet_checked);
  check_sheet_for(ctx, additional_b, sheet_checked);
  if (sheet_checked && !has_extra_hours(ctx, additional_a) && !has_extra_hours(ctx, additional_b))
    append_message(ctx.messages, message("continuation-sheet.checked-without-extra"));
}
