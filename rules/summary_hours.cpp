#include "rules/summary_hours.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"
#include "rules/hours_faults.h"

namespace {

struct SummaryTotal {
  int field;
  std::string_view negative_id;
  std::string_view not_quarter_id;
  std::string_view negative_line;
  std::string_view not_quarter_line;
};

constexpr SummaryTotal total_a{field::summary_total_a_hours, message::summary_hours_total_a_negative.id,
                               message::summary_hours_total_a_not_quarter.id,
                               "       TOTAL A HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0",
                               "       TOTAL A HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER"};
constexpr SummaryTotal total_b{field::summary_total_b_hours, message::summary_hours_total_b_negative.id,
                               message::summary_hours_total_b_not_quarter.id,
                               "       TOTAL B HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0",
                               "       TOTAL B HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER"};

void check_summary_total(CheckContext& ctx, const SummaryTotal& total) {
  std::string_view text = ctx.form.field(total.field);
  HoursFaults faults = hours_faults(text_to_fixed(text));
  std::string first = "ERROR: THE HOURS (" + left_trim(text) + ") IN THE";
  if (faults.negative) append_message(ctx.messages, {total.negative_id, {total.field}}, {first, total.negative_line});
  if (faults.not_quarter_hour)
    append_message(ctx.messages, {total.not_quarter_id, {total.field}},
                   {first, total.not_quarter_line, "       HOUR (.25) INCREMENTS"});
}

}  // namespace

void check_summary_a_hours(CheckContext& ctx) { check_summary_total(ctx, total_a); }

void check_summary_b_hours(CheckContext& ctx) { check_summary_total(ctx, total_b); }
