#include "rules/docket_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "tests/support/rule_fixture.h"

namespace {

std::vector<std::string> standing_warning() {
  return {"WARNING: EVEN THOUGH AN ERROR MESSAGE IS NOT GENERATED DURING THE",
          "         DOCKET ENTRY COMPARISONS, DOCKET ENTRIES MAY STILL BE",
          "         REQUIRED IF PREVIOUS BILLS SUBMITTED ON THIS NAC PLUS THIS",
          "         BILL EXCEED THE THRESHOLD FOR THE TYPE OF CASE", sep};
}

std::vector<std::string> one_box_of_two() {
  return {"ERROR: EITHER BOTH THE DOCKET ENTRIES ATTACHED AND THE NO DOCKET",
          "       ENTRIES ATTACHED BOXES ARE CHECKED OR NEITHER BOX IS CHECKED", sep};
}

std::vector<std::string> murder(const std::string& bill) {
  return {"ERROR: THE MURDER CASE TYPE BOX IS CHECKED AND THE TOTAL",
          "       BILL ($" + bill + ") EXCEEDS $5000 BUT THE DOCKET ENTRIES", "       ATTACHED BOX IS NOT CHECKED",
          sep};
}

std::vector<std::string> court(const std::string& first, const std::string& bill, const std::string& threshold) {
  return {first, "       TYPE BOX IS CHECKED AND THE TOTAL BILL ($" + bill + ") EXCEEDS",
          "       " + threshold + " BUT THE DOCKET ENTRIES ATTACHED BOX IS NOT CHECKED", sep};
}

std::vector<std::string> superior(const std::string& bill) {
  return court("ERROR: A SUPERIOR COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE", bill, "$1000");
}
std::vector<std::string> district(const std::string& bill) {
  return court("ERROR: A DISTRICT COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE", bill, "$500");
}
std::vector<std::string> juvenile(const std::string& bill) {
  return court("ERROR: A JUVENILE COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE", bill, "$500");
}
std::vector<std::string> no_court(const std::string& bill) {
  return court("ERROR: WHILE NO COURT CODE HAS BEEN ENTERED, THE OTHER CRIMINAL CASE", bill, "$500");
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::vector<int> case_boxes;
  std::string court_code;
  std::string bill;
  std::string attached;       // DOCKET ENTRIES ATTACHED box
  std::string none_attached;  // NO DOCKET ENTRIES ATTACHED box
  std::vector<std::string> after_warning;
};

TEST(DocketEntries, StandingWarningBoxesAndThresholds) {
  const int murder_box = field::murder_box;
  const int oc = field::other_criminal_box;
  const std::vector<Case> cases = {
      {"no other message", {murder_box}, "393", "6000", "X", "", {}},
      {"neither box", {oc}, "393", "100", "", "", one_box_of_two()},
      {"neither box, murder above threshold", {murder_box}, "393", "6000", "", " ", one_box_of_two() + murder("6000")},
      {"both boxes stop the thresholds", {oc}, "", "9000", "X", "X", one_box_of_two()},
      {"box of two spaces is checked", {oc}, "", "9000", "  ", "", {}},
      {"murder at exactly 5000", {murder_box}, "393", "5000", "", "X", {}},
      {"murder at 5000.01", {murder_box}, "393", "5000.01", "", "X", murder("5000.01")},
      {"bill compared unrounded", {murder_box}, "393", "5000.00001", "", "X", murder("5000.00001")},
      {"superior at exactly 1000", {oc}, "469", "1000", "", "X", {}},
      {"superior 469 above 1000", {oc}, "469", "1000.50", "", "X", superior("1000.50")},
      {"superior 483 above 1000", {oc}, "483", "1000.50", "", "X", superior("1000.50")},
      {"district 484 above 500", {oc}, "484", "1000.50", "", "X", district("1000.50")},
      {"district 559 at exactly 500", {oc}, "559", "500", "", "X", {}},
      {"district 559 above 500", {oc}, "559", "500.01", "", "X", district("500.01")},
      {"juvenile 564", {oc}, "564", "600", "", "X", juvenile("600")},
      {"juvenile 567", {oc}, "567", "600", "", "X", juvenile("600")},
      {"empty court code", {oc}, "", "800", "", "X", no_court("800")},
      {"single-space court code", {oc}, " ", "800", "", "X", no_court("800")},
      {"no court code at exactly 500", {oc}, "", "500", "", "X", {}},
      {"two spaces are a code of value 0", {oc}, "  ", "800", "", "X", {}},
      {"no court code, not other criminal", {field::other_non_criminal_box}, "", "800", "", "X", {}},
      {"between superior and district", {oc}, "483.5", "9000", "", "X", {}},
      {"560 is no class", {oc}, "560", "9000", "", "X", {}},
      {"563 is no class", {oc}, "563", "9000", "", "X", {}},
      {"568 is no class", {oc}, "568", "9000", "", "X", {}},
      {"468 is no class", {oc}, "468", "9000", "", "X", {}},
      {"probate 057 is no class", {oc}, "057", "9000", "", "X", {}},
      {"value only: 470.5 is superior", {oc}, "470.5", "1500", "", "X", superior("1500")},
      {"value only: leading spaces", {oc}, "  484", "600", "", "X", district("600")},
      {"murder and other criminal both fire",
       {murder_box, oc},
       "500",
       "  6000 ",
       "",
       "X",
       murder("6000 ") + district("6000 ")},
      {"non-numeric bill is 0", {murder_box}, "500", "$6000", "", "X", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleFixture f;
    f.set(field::court_code, c.court_code)
        .set(field::total_bill, c.bill)
        .set(field::docket_entries_attached_box, c.attached)
        .set(field::no_docket_entries_box, c.none_attached);
    for (int box : c.case_boxes) f.set(box, "X");
    check_docket_entries(f.ctx);
    EXPECT_EQ(f.appended(), standing_warning() + c.after_warning);
  }
}

TEST(DocketEntries, ThresholdErrorNamesBillBoxesAndCourt) {
  RuleFixture f;
  f.set(field::court_code, "470").set(field::total_bill, "2000").set(field::other_criminal_box, "X");
  f.set(field::no_docket_entries_box, "X");
  check_docket_entries(f.ctx);
  ASSERT_EQ(f.messages.records.size(), 3u);
  EXPECT_EQ(f.messages.records[1].entry->id, "docket.standing-warning");
  EXPECT_EQ(f.messages.records[1].entry->severity, Severity::warning);
  EXPECT_EQ(f.messages.records[2].entry->id, "docket.superior-court");
  EXPECT_EQ(f.messages.records[2].fields, (std::vector<int>{field::total_bill, field::other_criminal_box,
                                                            field::court_code, field::docket_entries_attached_box}));
}

}  // namespace
