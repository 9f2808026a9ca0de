#include "rules/b_rate.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "rules/case_rates.h"

namespace {

constexpr RecordedFields other_criminal_fields =
    recorded::fields({field::b_rate, field::other_criminal_box, field::court_code},
                     "B rate, OTHER CRIMINAL box, court code");

constexpr std::array messages{
    // The last line only for a rate that is nothing at all.
    MessageEntry{"b-rate.invalid", recorded::fields({field::b_rate}, "B rate"),
                 "ERROR: THE B RATE IS INCORRECT, IT SHOULD BE $50, $35, OR $25,\n"
                 "       NOT $ {rate}\n"
                 "       (UNLESS THIS IS A SHORT FORM USED AS A CONTINUATION FORM)"},
    MessageEntry{"b-rate.murder", recorded::fields({field::b_rate, field::murder_box}, "B rate, MURDER box"),
                 "ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE\n"
                 "       B RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"b-rate.invalid-court",
                 recorded::fields({field::other_criminal_box, field::court_code}, "OTHER CRIMINAL box, court code"),
                 "WARNING: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT AN\n"
                 "         INVALID COURT CODE ({court code}) HAS BEEN ENTERED. THE\n"
                 "         NON PROBATE COURT RATE WILL BE ASSUMED"},
    MessageEntry{"b-rate.probate-court", other_criminal_fields,
                 "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE\n"
                 "       B RATE IS {rate} DOLLARS. THE COURT CODE ({court code}) IS\n"
                 "       FOR A PROBATE COURT AND THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"b-rate.other-criminal", other_criminal_fields,
                 "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE\n"
                 "       B RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"b-rate.sdp-or-review",
                 recorded::fields({field::b_rate, field::sdp_or_review_box}, "B rate, SDP OR REVIEW box"),
                 "ERROR: THE SDP OR REVIEW CASE CODE BOX IS CHECKED BUT THE\n"
                 "       B RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"b-rate.c112-s12s", recorded::fields({field::b_rate, field::c112_s12s_box}, "B rate, C.112,S.12s box"),
                 "ERROR: THE C.112,S.12s CASE CODE BOX IS CHECKED BUT THE\n"
                 "       B RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"b-rate.other-non-criminal",
                 recorded::fields({field::b_rate, field::other_non_criminal_box}, "B rate, OTHER NON-CRIMINAL box"),
                 "ERROR: THE OTHER NON-CRIMINAL CASE CODE BOX IS CHECKED BUT THE\n"
                 "       B RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"b-rate.not-compared", recorded::fields(case_type_boxes, "the case-code boxes"),
                 "ERROR: THE B RATE HAS NOT BEEN COMPARED TO THE CASE CODES\n"
                 "       SINCE MORE THAN ONE OR NO CASE CODE WAS CHECKED"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

// The message of a rate that does not go with a case type, in the order of the case types
// (for OTHER CRIMINAL, outside a probate court).
constexpr std::array<const MessageEntry*, case_types.size()> wrong_rate = {
    &message("b-rate.murder"),    &message("b-rate.other-criminal"),     &message("b-rate.sdp-or-review"),
    &message("b-rate.c112-s12s"), &message("b-rate.other-non-criminal"),
};

// Probate courts are the codes 57 to 70, provided the code was found in the court-code table.
constexpr double first_probate_court = 57;
constexpr double last_probate_court = 70;

bool is_probate_court(const CheckContext& ctx) {
  double court = text_to_number(ctx.form.field(field::court_code));
  return ctx.court_code_position != 0 && court >= first_probate_court && court <= last_probate_court;
}

// The B rate of an OTHER CRIMINAL case in a probate court.
constexpr int probate_court_rate = 35;

// OTHER CRIMINAL: $35 in a probate court, its own rate elsewhere; a court code missing from
// the table is warned about and taken as a non-probate court.
void check_other_criminal(CheckContext& ctx, const CaseType& type, const MessageEntry& wrong, Fixed rate,
                          const std::string& rate_text) {
  std::string_view court_code = ctx.form.field(field::court_code);
  if (ctx.court_code_position == 0)
    append_message(ctx.messages, message("b-rate.invalid-court"), {{"court code", court_code}});
  if (is_probate_court(ctx)) {
    if (rate != whole(probate_court_rate))
      append_message(ctx.messages, message("b-rate.probate-court"),
                     {{"rate", rate_text}, {"court code", court_code},
                      {"correct rate", std::to_string(probate_court_rate)}});
  } else if (rate != whole(type.b_rate)) {
    append_message(ctx.messages, wrong, {{"rate", rate_text}, {"correct rate", std::to_string(type.b_rate)}});
  }
}

}  // namespace

std::span<const MessageEntry> b_rate_messages() { return messages; }

void check_b_rate(CheckContext& ctx) {
  std::string_view text = ctx.form.field(field::b_rate);
  double raw = text_to_number(text);
  Fixed rate = text_to_fixed(text);
  std::string rate_text = left_trim(text);

  // The probate court rate is one of these as well. Only a rate that is truly nothing may be a
  // short form; a tiny fraction is not.
  if (!is_case_rate(rate, &CaseType::b_rate))
    append_message(ctx.messages, message("b-rate.invalid"), {{"rate", rate_text}}, raw == 0 ? all_lines : 2);

  if (ctx.case_code_count != 1) {
    append_message(ctx.messages, message("b-rate.not-compared"));
    return;
  }
  for (std::size_t i = 0; i < case_types.size(); ++i) {
    const CaseType& type = case_types[i];
    if (!is_checked(ctx.form.field(type.box))) continue;
    if (type.box == field::other_criminal_box)
      check_other_criminal(ctx, type, *wrong_rate[i], rate, rate_text);
    else if (rate != whole(type.b_rate))
      append_message(ctx.messages, *wrong_rate[i],
                     {{"rate", rate_text}, {"correct rate", std::to_string(type.b_rate)}});
  }
}
