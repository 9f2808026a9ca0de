#include "rules/case_rates.h"

#include "formdata/message_list.h"

bool is_case_rate(Fixed rate, int CaseType::*which) {
  for (const CaseType& type : case_types)
    if (rate == whole(type.*which)) return true;
  return false;
}

void append_rate_not_compared(CheckContext& ctx, std::string_view id, char letter) {
  append_message(ctx.messages, {id, case_type_boxes()},
                 {"ERROR: THE " + std::string(1, letter) + " RATE HAS NOT BEEN COMPARED TO THE CASE CODES",
                  "       SINCE MORE THAN ONE OR NO CASE CODE WAS CHECKED"});
}

void append_case_rate_error(CheckContext& ctx, std::string_view id, char letter, int rate_field, const CaseType& type,
                            const std::string& rate_text, int dollars) {
  append_message(ctx.messages, {id, {rate_field, type.box}},
                 {"ERROR: THE " + std::string(type.name) + " CASE CODE BOX IS CHECKED BUT THE",
                  "       " + std::string(1, letter) + " RATE IS " + rate_text + " DOLLARS. THE CORRECT RATE IS " +
                      std::to_string(dollars) + " DOLLARS"});
}
