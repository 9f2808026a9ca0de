#include "rules/summary_hours.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "rules/hours_faults.h"

namespace {

constexpr RecordedFields total_a_fields =
    recorded::fields({field::summary_total_a_hours}, "TOTAL A hours of the bill summary");
constexpr RecordedFields total_b_fields =
    recorded::fields({field::summary_total_b_hours}, "TOTAL B hours of the bill summary");

// TOTAL A is checked before the A rate, TOTAL B before the B rate.
constexpr std::array total_a_messages{
    MessageEntry{"summary-hours.total-a-negative", total_a_fields,
                 "ERROR: THE HOURS ({hours}) IN THE\n"
                 "       TOTAL A HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0"},
    MessageEntry{"summary-hours.total-a-not-quarter", total_a_fields,
                 "ERROR: THE HOURS ({hours}) IN THE\n"
                 "       TOTAL A HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER\n"
                 "       HOUR (.25) INCREMENTS"},
};
constexpr std::array total_b_messages{
    MessageEntry{"summary-hours.total-b-negative", total_b_fields,
                 "ERROR: THE HOURS ({hours}) IN THE\n"
                 "       TOTAL B HOURS OF THE BILL SUMMARY ARE LESS THAN 0.0"},
    MessageEntry{"summary-hours.total-b-not-quarter", total_b_fields,
                 "ERROR: THE HOURS ({hours}) IN THE\n"
                 "       TOTAL B HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER\n"
                 "       HOUR (.25) INCREMENTS"},
};

struct SummaryTotal {
  int field;
  const MessageEntry& negative;
  const MessageEntry& not_quarter_hour;
};

constexpr SummaryTotal total_a{field::summary_total_a_hours, entry_in(total_a_messages, "summary-hours.total-a-negative"),
                               entry_in(total_a_messages, "summary-hours.total-a-not-quarter")};
constexpr SummaryTotal total_b{field::summary_total_b_hours, entry_in(total_b_messages, "summary-hours.total-b-negative"),
                               entry_in(total_b_messages, "summary-hours.total-b-not-quarter")};

void check_summary_total(CheckContext& ctx, const SummaryTotal& total) {
  std::string_view text = ctx.form.field(total.field);
  HoursFaults faults = hours_faults(text_to_fixed(text));
  std::string hours = left_trim(text);
  if (faults.negative) append_message(ctx.messages, total.negative, {{"hours", hours}});
  if (faults.not_quarter_hour) append_message(ctx.messages, total.not_quarter_hour, {{"hours", hours}});
}

}  // namespace

std::span<const MessageEntry> summary_a_hours_messages() { return total_a_messages; }
std::span<const MessageEntry> summary_b_hours_messages() { return total_b_messages; }

void check_summary_a_hours(CheckContext& ctx) { check_summary_total(ctx, total_a); }

void check_summary_b_hours(CheckContext& ctx) { check_summary_total(ctx, total_b); }
