#include "rules/b_rate.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"

namespace {

constexpr std::string_view short_form_line = "       (UNLESS THIS IS A SHORT FORM USED AS A CONTINUATION FORM)";

// Probate courts are the codes 57 to 70, provided the code was found in the court-code table.
constexpr double first_probate_court = 57;
constexpr double last_probate_court = 70;

bool is_probate_court(const CheckContext& ctx) {
  double court = text_to_number(ctx.form.field(field::court_code));
  return ctx.court_code_position != 0 && court >= first_probate_court && court <= last_probate_court;
}

// Reports a rate that does not go with the case type.
void append_case_rate_error(CheckContext& ctx, std::string_view id, int box, std::string_view case_name,
                            const std::string& rate_text, std::string_view dollars) {
  append_message(
      ctx.messages, {id, {field::b_rate, box}},
      {"ERROR: THE " + std::string(case_name) + " CASE CODE BOX IS CHECKED BUT THE",
       "       B RATE IS " + rate_text + " DOLLARS. THE CORRECT RATE IS " + std::string(dollars) + " DOLLARS"});
}

// OTHER CRIMINAL: $35 in a probate court, $25 elsewhere; a court code missing from the
// table is warned about and taken as a non-probate court.
void check_other_criminal(CheckContext& ctx, Fixed rate, const std::string& rate_text) {
  const std::string& court_code = ctx.form.field(field::court_code);
  if (ctx.court_code_position == 0)
    append_message(ctx.messages, {message::b_rate_invalid_court.id, {field::other_criminal_box, field::court_code}},
                   {"WARNING: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT AN",
                    "         INVALID COURT CODE (" + court_code + ") HAS BEEN ENTERED. THE",
                    "         NON PROBATE COURT RATE WILL BE ASSUMED"});
  if (is_probate_court(ctx)) {
    if (rate != whole(35))
      append_message(ctx.messages,
                     {message::b_rate_probate_court.id, {field::b_rate, field::other_criminal_box, field::court_code}},
                     {"ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
                      "       B RATE IS " + rate_text + " DOLLARS. THE COURT CODE (" + court_code + ") IS",
                      "       FOR A PROBATE COURT AND THE CORRECT RATE IS 35 DOLLARS"});
  } else if (rate != whole(25)) {
    append_message(ctx.messages,
                   {message::b_rate_other_criminal.id, {field::b_rate, field::other_criminal_box, field::court_code}},
                   {"ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
                    "       B RATE IS " + rate_text + " DOLLARS. THE CORRECT RATE IS 25 DOLLARS"});
  }
}

bool checked(const CheckContext& ctx, int box) { return is_checked(ctx.form.field(box)); }

}  // namespace

void check_b_rate(CheckContext& ctx) {
  const std::string& text = ctx.form.field(field::b_rate);
  double raw = text_to_number(text);
  Fixed rate = text_to_fixed(text);
  std::string rate_text = left_trim(text);

  if (rate != whole(50) && rate != whole(35) && rate != whole(25)) {
    std::string first = "ERROR: THE B RATE IS INCORRECT, IT SHOULD BE $50, $35, OR $25,";
    std::string second = "       NOT $ " + rate_text;
    // Only a rate that is truly nothing may be a short form; a tiny fraction is not.
    if (raw == 0)
      append_message(ctx.messages, {message::b_rate_invalid.id, {field::b_rate}}, {first, second, short_form_line});
    else
      append_message(ctx.messages, {message::b_rate_invalid.id, {field::b_rate}}, {first, second});
  }

  if (ctx.case_code_count != 1) {
    append_message(ctx.messages,
                   {message::b_rate_not_compared.id,
                    {field::murder_box, field::other_criminal_box, field::sdp_or_review_box, field::c112_s12s_box,
                     field::other_non_criminal_box}},
                   {"ERROR: THE B RATE HAS NOT BEEN COMPARED TO THE CASE CODES",
                    "       SINCE MORE THAN ONE OR NO CASE CODE WAS CHECKED"});
    return;
  }
  if (checked(ctx, field::murder_box) && rate != whole(50))
    append_case_rate_error(ctx, message::b_rate_murder.id, field::murder_box, "MURDER", rate_text, "50");
  if (checked(ctx, field::other_criminal_box)) check_other_criminal(ctx, rate, rate_text);
  if (checked(ctx, field::sdp_or_review_box) && rate != whole(25))
    append_case_rate_error(ctx, message::b_rate_sdp_or_review.id, field::sdp_or_review_box, "SDP OR REVIEW", rate_text,
                           "25");
  if (checked(ctx, field::c112_s12s_box) && rate != whole(25))
    append_case_rate_error(ctx, message::b_rate_c112_s12s.id, field::c112_s12s_box, "C.112,S.12s", rate_text, "25");
  if (checked(ctx, field::other_non_criminal_box) && rate != whole(35))
    append_case_rate_error(ctx, message::b_rate_other_non_criminal.id, field::other_non_criminal_box,
                           "OTHER NON-CRIMINAL", rate_text, "35");
}
