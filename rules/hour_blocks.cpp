#include "rules/hour_blocks.h"

#include <array>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "rules/hours_faults.h"

namespace {

constexpr RecordedFields total_a_fields =
    recorded::fields_by_form({field::total_a_block}, {field::continuation_total_a_block}, "TOTAL A hours block");
constexpr RecordedFields total_b_fields =
    recorded::fields_by_form({field::total_b_block}, {field::continuation_total_b_block}, "TOTAL B hours block");

// The hours are quoted as they stand in the field.
constexpr std::array messages{
    MessageEntry{"hour-blocks.total-a-negative", total_a_fields,
                 "ERROR: THE HOURS ({hours}) IN THE \n"
                 "       TOTAL A HOURS BLOCK ARE LESS THAN 0.0"},
    MessageEntry{"hour-blocks.total-a-not-quarter-hour", total_a_fields,
                 "ERROR: THE HOURS ({hours}) IN THE \n"
                 "       TOTAL A HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS"},
    MessageEntry{"hour-blocks.total-b-negative", total_b_fields,
                 "ERROR: THE HOURS ({hours}) IN THE \n"
                 "       TOTAL B HOURS BLOCK ARE LESS THAN 0.0"},
    MessageEntry{"hour-blocks.total-b-not-quarter-hour", total_b_fields,
                 "ERROR: THE HOURS ({hours}) IN THE \n"
                 "       TOTAL B HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

struct HourBlock {
  const MessageEntry& negative;
  const MessageEntry& not_quarter_hour;
};

constexpr HourBlock total_a{message("hour-blocks.total-a-negative"), message("hour-blocks.total-a-not-quarter-hour")};
constexpr HourBlock total_b{message("hour-blocks.total-b-negative"), message("hour-blocks.total-b-not-quarter-hour")};

void check_hour_block(CheckContext& ctx, int k, const HourBlock& block) {
  std::string_view text = ctx.form.field(k);
  HoursFaults faults = hours_faults(text_to_fixed(text));
  if (faults.negative) append_message(ctx.messages, block.negative, FoundFields{{k}}, {{"hours", text}});
  if (faults.not_quarter_hour) append_message(ctx.messages, block.not_quarter_hour, FoundFields{{k}}, {{"hours", text}});
}

}  // namespace

std::span<const MessageEntry> hour_block_messages() { return messages; }

void check_hour_blocks(CheckContext& ctx) {
  check_hour_block(ctx, field::total_a_block, total_a);
  check_hour_block(ctx, field::total_b_block, total_b);
}

void check_continuation_hour_blocks(CheckContext& ctx) {
  check_hour_block(ctx, field::continuation_total_a_block, total_a);
  check_hour_block(ctx, field::continuation_total_b_block, total_b);
}
