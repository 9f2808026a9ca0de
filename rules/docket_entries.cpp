#include "rules/docket_entries.h"

#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"

namespace {

constexpr double murder_threshold = 5000;

enum class CourtClass { superior, district, juvenile, no_court_code, none };

// The class of a court by the numeric value of its code, whether or not the code is in the
// court-code table; bounds are inclusive, so a value such as 483.5 falls between the classes.
CourtClass court_class(std::string_view court_code) {
  if (court_code.empty() || court_code == " ") return CourtClass::no_court_code;
  double code = text_to_number(court_code);
  if (code >= 469 && code <= 483) return CourtClass::superior;
  if (code >= 484 && code <= 559) return CourtClass::district;
  if (code >= 564 && code <= 567) return CourtClass::juvenile;
  return CourtClass::none;
}

// The OTHER CRIMINAL rule of a court class: the opening of its message and its threshold.
struct CourtRule {
  std::string_view id;
  std::string_view first_line;
  double threshold;
  std::string_view threshold_text;
};

constexpr CourtRule superior_rule{message::docket_superior_court.id,
                                  "ERROR: A SUPERIOR COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE", 1000, "$1000"};
constexpr CourtRule district_rule{message::docket_district_court.id,
                                  "ERROR: A DISTRICT COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE", 500, "$500"};
constexpr CourtRule juvenile_rule{message::docket_juvenile_court.id,
                                  "ERROR: A JUVENILE COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE", 500, "$500"};
constexpr CourtRule no_court_code_rule{message::docket_no_court_code.id,
                                       "ERROR: WHILE NO COURT CODE HAS BEEN ENTERED, THE OTHER CRIMINAL CASE", 500,
                                       "$500"};

const CourtRule* court_rule(CourtClass court) {
  switch (court) {
    case CourtClass::superior: return &superior_rule;
    case CourtClass::district: return &district_rule;
    case CourtClass::juvenile: return &juvenile_rule;
    case CourtClass::no_court_code: return &no_court_code_rule;
    case CourtClass::none: return nullptr;
  }
  return nullptr;
}

void append_standing_warning(CheckContext& ctx) {
  append_message(ctx.messages, {message::docket_standing_warning.id, {}},
                 {"WARNING: EVEN THOUGH AN ERROR MESSAGE IS NOT GENERATED DURING THE",
                  "         DOCKET ENTRY COMPARISONS, DOCKET ENTRIES MAY STILL BE",
                  "         REQUIRED IF PREVIOUS BILLS SUBMITTED ON THIS NAC PLUS THIS",
                  "         BILL EXCEED THE THRESHOLD FOR THE TYPE OF CASE"});
}

}  // namespace

void check_docket_entries(CheckContext& ctx) {
  append_standing_warning(ctx);

  bool attached = is_checked(ctx.form.field(field::docket_entries_attached_box));
  bool none_attached = is_checked(ctx.form.field(field::no_docket_entries_box));
  if (attached == none_attached)
    append_message(
        ctx.messages,
        {message::docket_one_box_of_two.id, {field::docket_entries_attached_box, field::no_docket_entries_box}},
        {"ERROR: EITHER BOTH THE DOCKET ENTRIES ATTACHED AND THE NO DOCKET",
         "       ENTRIES ATTACHED BOXES ARE CHECKED OR NEITHER BOX IS CHECKED"});
  if (attached) return;  // no threshold rule applies once docket entries are attached

  // The bill is compared unrounded, and only a bill strictly above a threshold exceeds it.
  std::string_view bill_field = ctx.form.field(field::total_bill);
  double bill = text_to_number(bill_field);
  std::string bill_text = left_trim(bill_field);

  if (is_checked(ctx.form.field(field::murder_box)) && bill > murder_threshold)
    append_message(ctx.messages,
                   {message::docket_murder_threshold.id,
                    {field::total_bill, field::murder_box, field::docket_entries_attached_box}},
                   {"ERROR: THE MURDER CASE TYPE BOX IS CHECKED AND THE TOTAL",
                    "       BILL ($" + bill_text + ") EXCEEDS $5000 BUT THE DOCKET ENTRIES",
                    "       ATTACHED BOX IS NOT CHECKED"});

  if (!is_checked(ctx.form.field(field::other_criminal_box))) return;
  const CourtRule* rule = court_rule(court_class(ctx.form.field(field::court_code)));
  if (rule == nullptr || !(bill > rule->threshold)) return;
  append_message(
      ctx.messages,
      {rule->id, {field::total_bill, field::other_criminal_box, field::court_code, field::docket_entries_attached_box}},
      {rule->first_line, "       TYPE BOX IS CHECKED AND THE TOTAL BILL ($" + bill_text + ") EXCEEDS",
       "       " + std::string(rule->threshold_text) + " BUT THE DOCKET ENTRIES ATTACHED BOX IS NOT CHECKED"});
}
