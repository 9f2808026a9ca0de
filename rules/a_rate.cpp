#include "rules/a_rate.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "rules/case_rates.h"

namespace {

constexpr std::array messages{
    // The last line only for a rate that is nothing at all.
    MessageEntry{"a-rate.invalid", recorded::fields({field::a_rate}, "A rate"),
                 "ERROR: THE A RATE IS INCORRECT, IT SHOULD BE $50 OR $35, NOT $ {rate}\n"
                 "       (UNLESS THIS IS A SHORT FORM USED AS A CONTINUATION FORM)"},
    MessageEntry{"a-rate.murder", recorded::fields({field::a_rate, field::murder_box}, "A rate, MURDER box"),
                 "ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE\n"
                 "       A RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"a-rate.other-criminal",
                 recorded::fields({field::a_rate, field::other_criminal_box}, "A rate, OTHER CRIMINAL box"),
                 "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE\n"
                 "       A RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"a-rate.sdp-or-review",
                 recorded::fields({field::a_rate, field::sdp_or_review_box}, "A rate, SDP OR REVIEW box"),
                 "ERROR: THE SDP OR REVIEW CASE CODE BOX IS CHECKED BUT THE\n"
                 "       A RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"a-rate.c112-s12s", recorded::fields({field::a_rate, field::c112_s12s_box}, "A rate, C.112,S.12s box"),
                 "ERROR: THE C.112,S.12s CASE CODE BOX IS CHECKED BUT THE\n"
                 "       A RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"a-rate.other-non-criminal",
                 recorded::fields({field::a_rate, field::other_non_criminal_box}, "A rate, OTHER NON-CRIMINAL box"),
                 "ERROR: THE OTHER NON-CRIMINAL CASE CODE BOX IS CHECKED BUT THE\n"
                 "       A RATE IS {rate} DOLLARS. THE CORRECT RATE IS {correct rate} DOLLARS"},
    MessageEntry{"a-rate.not-compared", recorded::fields(case_type_boxes, "the case-code boxes"),
                 "ERROR: THE A RATE HAS NOT BEEN COMPARED TO THE CASE CODES\n"
                 "       SINCE MORE THAN ONE OR NO CASE CODE WAS CHECKED"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

// The message of a rate that does not go with a case type, in the order of the case types.
constexpr std::array<const MessageEntry*, case_types.size()> wrong_rate = {
    &message("a-rate.murder"),    &message("a-rate.other-criminal"),     &message("a-rate.sdp-or-review"),
    &message("a-rate.c112-s12s"), &message("a-rate.other-non-criminal"),
};

}  // namespace

std::span<const MessageEntry> a_rate_messages() { return messages; }

void check_a_rate(CheckContext& ctx) {
  std::string_view text = ctx.form.field(field::a_rate);
  double raw = text_to_number(text);
  Fixed rate = text_to_fixed(text);
  std::string rate_text = left_trim(text);

  // Only a rate that is truly nothing may be a short form; a tiny fraction is not.
  if (!is_case_rate(rate, &CaseType::a_rate))
    append_message(ctx.messages, message("a-rate.invalid"), {{"rate", rate_text}}, raw == 0 ? all_lines : 1);

  if (ctx.case_code_count != 1) {
    append_message(ctx.messages, message("a-rate.not-compared"));
    return;
  }
  for (std::size_t i = 0; i < case_types.size(); ++i) {
    const CaseType& type = case_types[i];
    if (!is_checked(ctx.form.field(type.box)) || rate == whole(type.a_rate)) continue;
    append_message(ctx.messages, *wrong_rate[i], {{"rate", rate_text}, {"correct rate", std::to_string(type.a_rate)}});
  }
}
