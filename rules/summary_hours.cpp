#include "rules/summary_hours.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"

namespace {

constexpr std::string_view total_a_negative_id = "summary-hours.total-a-negative";
constexpr std::string_view total_a_not_quarter_id = "summary-hours.total-a-not-quarter";
constexpr std::string_view total_b_negative_id = "summary-hours.total-b-negative";
constexpr std::string_view total_b_not_quarter_id = "summary-hours.total-b-not-quarter";

struct SummaryTotal {
  int field;
  std::string_view negative_id;
  std::string_view not_quarter_id;
  std::string_view negative_line;
  std::string_view not_quarter_line;
};

constexpr SummaryTotal total_a{field::summary_total_a_hours, total_a_negative_id, total_a_not_quarter_id,
                               "       TOTAL A HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0",
                               "       TOTAL A HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER"};
constexpr SummaryTotal total_b{field::summary_total_b_hours, total_b_negative_id, total_b_not_quarter_id,
                               "       TOTAL B HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0",
                               "       TOTAL B HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER"};

// Both tests judge the hours as stored to four decimals; a value can fail both.
void check_summary_total(CheckContext& ctx, const SummaryTotal& total) {
  const std::string& text = ctx.form.field(total.field);
  Fixed hours = to_fixed(text_to_number(text));
  std::string first = "ERROR: THE HOURS (" + left_trim(text) + ") IN THE";
  if (hours < whole(0)) append_message(ctx.messages, {total.negative_id, {total.field}}, {first, total.negative_line});
  if (!is_quarter_hour(hours))
    append_message(ctx.messages, {total.not_quarter_id, {total.field}},
                   {first, total.not_quarter_line, "       HOUR (.25) INCREMENTS"});
}

}  // namespace

void check_summary_a_hours(CheckContext& ctx) { check_summary_total(ctx, total_a); }

void check_summary_b_hours(CheckContext& ctx) { check_summary_total(ctx, total_b); }
