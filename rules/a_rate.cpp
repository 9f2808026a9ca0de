#include "rules/a_rate.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"
#include "rules/case_rates.h"

namespace {

// The message of a rate that does not go with a case type, in the order of the case types.
constexpr std::array<std::string_view, case_types.size()> wrong_rate_ids = {
    message::a_rate_murder.id,    message::a_rate_other_criminal.id,      message::a_rate_sdp_or_review.id,
    message::a_rate_c112_s12s.id, message::a_rate_other_non_criminal.id,
};

}  // namespace

void check_a_rate(CheckContext& ctx) {
  std::string_view text = ctx.form.field(field::a_rate);
  double raw = text_to_number(text);
  Fixed rate = text_to_fixed(text);
  std::string rate_text = left_trim(text);

  if (!is_case_rate(rate, &CaseType::a_rate)) {
    std::string first = "ERROR: THE A RATE IS INCORRECT, IT SHOULD BE $50 OR $35, NOT $ " + rate_text;
    // Only a rate that is truly nothing may be a short form; a tiny fraction is not.
    if (raw == 0)
      append_message(ctx.messages, {message::a_rate_invalid.id, {field::a_rate}}, {first, short_form_line});
    else
      append_message(ctx.messages, {message::a_rate_invalid.id, {field::a_rate}}, {first});
  }

  if (ctx.case_code_count != 1) {
    append_rate_not_compared(ctx, message::a_rate_not_compared.id, 'A');
    return;
  }
  for (std::size_t i = 0; i < case_types.size(); ++i) {
    const CaseType& type = case_types[i];
    if (!is_checked(ctx.form.field(type.box)) || rate == whole(type.a_rate)) continue;
    append_case_rate_error(ctx, wrong_rate_ids[i], 'A', field::a_rate, type, rate_text, type.a_rate);
  }
}
