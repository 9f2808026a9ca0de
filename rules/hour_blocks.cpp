#include "rules/hour_blocks.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"
#include "rules/hours_faults.h"

namespace {

struct HourBlock {
  std::string_view negative_id;
  std::string_view not_quarter_hour_id;
  std::string_view negative_line;
  std::string_view not_quarter_hour_line;
};

constexpr HourBlock total_a{message::hour_blocks_total_a_negative.id, message::hour_blocks_total_a_not_quarter_hour.id,
                            "       TOTAL A HOURS BLOCK ARE LESS THAN 0.0",
                            "       TOTAL A HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS"};
constexpr HourBlock total_b{message::hour_blocks_total_b_negative.id, message::hour_blocks_total_b_not_quarter_hour.id,
                            "       TOTAL B HOURS BLOCK ARE LESS THAN 0.0",
                            "       TOTAL B HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS"};

void check_hour_block(CheckContext& ctx, int k, const HourBlock& block) {
  std::string_view text = ctx.form.field(k);
  HoursFaults faults = hours_faults(text_to_fixed(text));
  std::string first = "ERROR: THE HOURS (" + std::string(text) + ") IN THE ";
  if (faults.negative) append_message(ctx.messages, MessageOrigin{block.negative_id, {k}}, {first, block.negative_line});
  if (faults.not_quarter_hour)
    append_message(ctx.messages, MessageOrigin{block.not_quarter_hour_id, {k}}, {first, block.not_quarter_hour_line});
}

}  // namespace

void check_hour_blocks(CheckContext& ctx) {
  check_hour_block(ctx, field::total_a_block, total_a);
  check_hour_block(ctx, field::total_b_block, total_b);
}

void check_continuation_hour_blocks(CheckContext& ctx) {
  check_hour_block(ctx, field::continuation_total_a_block, total_a);
  check_hour_block(ctx, field::continuation_total_b_block, total_b);
}
