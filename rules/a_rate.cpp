#include "rules/a_rate.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"

namespace {

constexpr std::string_view short_form_line = "       (UNLESS THIS IS A SHORT FORM USED AS A CONTINUATION FORM)";

// The rate a case type requires, and how its message names it.
struct CaseRate {
  int box;
  std::string_view id;
  std::string_view case_name;
  std::int64_t dollars;
  std::string_view dollars_text;
};

constexpr std::array<CaseRate, 5> case_rates = {{
    {field::murder_box, message::a_rate_murder.id, "MURDER", 50, "50"},
    {field::other_criminal_box, message::a_rate_other_criminal.id, "OTHER CRIMINAL", 35, "35"},
    {field::sdp_or_review_box, message::a_rate_sdp_or_review.id, "SDP OR REVIEW", 35, "35"},
    {field::c112_s12s_box, message::a_rate_c112_s12s.id, "C.112,S.12s", 35, "35"},
    {field::other_non_criminal_box, message::a_rate_other_non_criminal.id, "OTHER NON-CRIMINAL", 35, "35"},
}};

}  // namespace

void check_a_rate(CheckContext& ctx) {
  const std::string& text = ctx.form.field(field::a_rate);
  double raw = text_to_number(text);
  Fixed rate = text_to_fixed(text);
  std::string rate_text = left_trim(text);

  if (rate != whole(50) && rate != whole(35)) {
    std::string first = "ERROR: THE A RATE IS INCORRECT, IT SHOULD BE $50 OR $35, NOT $ " + rate_text;
    // Only a rate that is truly nothing may be a short form; a tiny fraction is not.
    if (raw == 0)
      append_message(ctx.messages, {message::a_rate_invalid.id, {field::a_rate}}, {first, short_form_line});
    else
      append_message(ctx.messages, {message::a_rate_invalid.id, {field::a_rate}}, {first});
  }

  if (ctx.case_code_count != 1) {
    append_message(ctx.messages,
                   {message::a_rate_not_compared.id,
                    {field::murder_box, field::other_criminal_box, field::sdp_or_review_box, field::c112_s12s_box,
                     field::other_non_criminal_box}},
                   {"ERROR: THE A RATE HAS NOT BEEN COMPARED TO THE CASE CODES",
                    "       SINCE MORE THAN ONE OR NO CASE CODE WAS CHECKED"});
    return;
  }
  for (const CaseRate& c : case_rates) {
    if (!is_checked(ctx.form.field(c.box)) || rate == whole(c.dollars)) continue;
    append_message(ctx.messages, {c.id, {field::a_rate, c.box}},
                   {"ERROR: THE " + std::string(c.case_name) + " CASE CODE BOX IS CHECKED BUT THE",
                    "       A RATE IS " + rate_text + " DOLLARS. THE CORRECT RATE IS " + std::string(c.dollars_text) +
                        " DOLLARS"});
  }
}
