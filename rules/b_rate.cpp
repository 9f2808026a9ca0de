#include "rules/b_rate.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"
#include "rules/case_rates.h"

namespace {

// Probate courts are the codes 57 to 70, provided the code was found in the court-code table.
constexpr double first_probate_court = 57;
constexpr double last_probate_court = 70;

bool is_probate_court(const CheckContext& ctx) {
  double court = text_to_number(ctx.form.field(field::court_code));
  return ctx.court_code_position != 0 && court >= first_probate_court && court <= last_probate_court;
}

// The message of a rate that does not go with a case type, in the order of the case types
// (for OTHER CRIMINAL, outside a probate court).
constexpr std::array<std::string_view, case_types.size()> wrong_rate_ids = {
    message::b_rate_murder.id,    message::b_rate_other_criminal.id,      message::b_rate_sdp_or_review.id,
    message::b_rate_c112_s12s.id, message::b_rate_other_non_criminal.id,
};

// The B rate of an OTHER CRIMINAL case in a probate court.
constexpr int probate_court_rate = 35;

// OTHER CRIMINAL: $35 in a probate court, its own rate elsewhere; a court code missing from
// the table is warned about and taken as a non-probate court.
void check_other_criminal(CheckContext& ctx, const CaseType& type, std::string_view id, Fixed rate,
                          const std::string& rate_text) {
  std::string_view court_code = ctx.form.field(field::court_code);
  if (ctx.court_code_position == 0)
    append_message(ctx.messages, {message::b_rate_invalid_court.id, {field::other_criminal_box, field::court_code}},
                   {"WARNING: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT AN",
                    "         INVALID COURT CODE (" + std::string(court_code) + ") HAS BEEN ENTERED. THE",
                    "         NON PROBATE COURT RATE WILL BE ASSUMED"});
  if (is_probate_court(ctx)) {
    if (rate != whole(probate_court_rate))
      append_message(ctx.messages,
                     {message::b_rate_probate_court.id, {field::b_rate, field::other_criminal_box, field::court_code}},
                     {"ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
                      "       B RATE IS " + rate_text + " DOLLARS. THE COURT CODE (" + std::string(court_code) + ") IS",
                      "       FOR A PROBATE COURT AND THE CORRECT RATE IS " + std::to_string(probate_court_rate) +
                          " DOLLARS"});
  } else if (rate != whole(type.b_rate)) {
    append_message(ctx.messages,
                   {id, {field::b_rate, field::other_criminal_box, field::court_code}},
                   {"ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
                    "       B RATE IS " + rate_text + " DOLLARS. THE CORRECT RATE IS " + std::to_string(type.b_rate) +
                        " DOLLARS"});
  }
}

}  // namespace

void check_b_rate(CheckContext& ctx) {
  std::string_view text = ctx.form.field(field::b_rate);
  double raw = text_to_number(text);
  Fixed rate = text_to_fixed(text);
  std::string rate_text = left_trim(text);

  // The probate court rate is one of these as well.
  if (!is_case_rate(rate, &CaseType::b_rate)) {
    std::string first = "ERROR: THE B RATE IS INCORRECT, IT SHOULD BE $50, $35, OR $25,";
    std::string second = "       NOT $ " + rate_text;
    // Only a rate that is truly nothing may be a short form; a tiny fraction is not.
    if (raw == 0)
      append_message(ctx.messages, {message::b_rate_invalid.id, {field::b_rate}}, {first, second, short_form_line});
    else
      append_message(ctx.messages, {message::b_rate_invalid.id, {field::b_rate}}, {first, second});
  }

  if (ctx.case_code_count != 1) {
    append_rate_not_compared(ctx, message::b_rate_not_compared.id, 'B');
    return;
  }
  for (std::size_t i = 0; i < case_types.size(); ++i) {
    const CaseType& type = case_types[i];
    if (!is_checked(ctx.form.field(type.box))) continue;
    if (type.box == field::other_criminal_box)
      check_other_criminal(ctx, type, wrong_rate_ids[i], rate, rate_text);
    else if (rate != whole(type.b_rate))
      append_case_rate_error(ctx, wrong_rate_ids[i], 'B', field::b_rate, type, rate_text, type.b_rate);
  }
}
