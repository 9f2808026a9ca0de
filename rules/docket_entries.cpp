#include "rules/docket_entries.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/text.h"

namespace {

// The fields of a threshold of OTHER CRIMINAL and a court class.
constexpr RecordedFields court_threshold_fields = recorded::fields(
    {field::total_bill, field::other_criminal_box, field::court_code, field::docket_entries_attached_box},
    "total bill, OTHER CRIMINAL box, court code, DOCKET ENTRIES ATTACHED box");

constexpr std::array messages{
    MessageEntry{"docket.standing-warning", recorded::nothing,
                 "WARNING: EVEN THOUGH AN ERROR MESSAGE IS NOT GENERATED DURING THE\n"
                 "         DOCKET ENTRY COMPARISONS, DOCKET ENTRIES MAY STILL BE\n"
                 "         REQUIRED IF PREVIOUS BILLS SUBMITTED ON THIS NAC PLUS THIS\n"
                 "         BILL EXCEED THE THRESHOLD FOR THE TYPE OF CASE"},
    MessageEntry{"docket.one-box-of-two",
                 recorded::fields({field::docket_entries_attached_box, field::no_docket_entries_box},
                                  "DOCKET ENTRIES ATTACHED and NO DOCKET ENTRIES boxes"),
                 "ERROR: EITHER BOTH THE DOCKET ENTRIES ATTACHED AND THE NO DOCKET\n"
                 "       ENTRIES ATTACHED BOXES ARE CHECKED OR NEITHER BOX IS CHECKED"},
    MessageEntry{"docket.murder-threshold",
                 recorded::fields({field::total_bill, field::murder_box, field::docket_entries_attached_box},
                                  "total bill, MURDER box, DOCKET ENTRIES ATTACHED box"),
                 "ERROR: THE MURDER CASE TYPE BOX IS CHECKED AND THE TOTAL\n"
                 "       BILL (${bill}) EXCEEDS ${threshold} BUT THE DOCKET ENTRIES\n"
                 "       ATTACHED BOX IS NOT CHECKED"},
    MessageEntry{"docket.superior-court", court_threshold_fields,
                 "ERROR: A SUPERIOR COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE\n"
                 "       TYPE BOX IS CHECKED AND THE TOTAL BILL (${bill}) EXCEEDS\n"
                 "       ${threshold} BUT THE DOCKET ENTRIES ATTACHED BOX IS NOT CHECKED"},
    MessageEntry{"docket.district-court", court_threshold_fields,
                 "ERROR: A DISTRICT COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE\n"
                 "       TYPE BOX IS CHECKED AND THE TOTAL BILL (${bill}) EXCEEDS\n"
                 "       ${threshold} BUT THE DOCKET ENTRIES ATTACHED BOX IS NOT CHECKED"},
    MessageEntry{"docket.juvenile-court", court_threshold_fields,
                 "ERROR: A JUVENILE COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE\n"
                 "       TYPE BOX IS CHECKED AND THE TOTAL BILL (${bill}) EXCEEDS\n"
                 "       ${threshold} BUT THE DOCKET ENTRIES ATTACHED BOX IS NOT CHECKED"},
    MessageEntry{"docket.no-court-code", court_threshold_fields,
                 "ERROR: WHILE NO COURT CODE HAS BEEN ENTERED, THE OTHER CRIMINAL CASE\n"
                 "       TYPE BOX IS CHECKED AND THE TOTAL BILL (${bill}) EXCEEDS\n"
                 "       ${threshold} BUT THE DOCKET ENTRIES ATTACHED BOX IS NOT CHECKED"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

constexpr int murder_threshold = 5000;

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

// The OTHER CRIMINAL rule of a court class: its message and its threshold in dollars.
struct CourtRule {
  const MessageEntry& entry;
  int threshold;
};

constexpr CourtRule superior_rule{message("docket.superior-court"), 1000};
constexpr CourtRule district_rule{message("docket.district-court"), 500};
constexpr CourtRule juvenile_rule{message("docket.juvenile-court"), 500};
constexpr CourtRule no_court_code_rule{message("docket.no-court-code"), 500};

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

}  // namespace

std::span<const MessageEntry> docket_entry_messages() { return messages; }

void check_docket_entries(CheckContext& ctx) {
  append_message(ctx.messages, message("docket.standing-warning"));

  bool attached = is_checked(ctx.form.field(field::docket_entries_attached_box));
  bool none_attached = is_checked(ctx.form.field(field::no_docket_entries_box));
  if (attached == none_attached) append_message(ctx.messages, message("docket.one-box-of-two"));
  if (attached) return;  // no threshold rule applies once docket entries are attached

  // The bill is compared unrounded, and only a bill strictly above a threshold exceeds it.
  std::string_view bill_field = ctx.form.field(field::total_bill);
  double bill = text_to_number(bill_field);
  std::string bill_text = left_trim(bill_field);

  if (is_checked(ctx.form.field(field::murder_box)) && bill > murder_threshold)
    append_message(ctx.messages, message("docket.murder-threshold"),
                   {{"bill", bill_text}, {"threshold", std::to_string(murder_threshold)}});

  if (!is_checked(ctx.form.field(field::other_criminal_box))) return;
  const CourtRule* rule = court_rule(court_class(ctx.form.field(field::court_code)));
  if (rule == nullptr || !(bill > rule->threshold)) return;
  append_message(ctx.messages, rule->entry, {{"bill", bill_text}, {"threshold", std::to_string(rule->threshold)}});
}
