#ifndef FORMDATA_FIELD_MAP_H
#define FORMDATA_FIELD_MAP_H
// Which field of the saved form holds what. No rule names a field by its bare number.

#include <array>
#include <string>
#include <string_view>

#include "formdata/form_data.h"

namespace field {

// Both form kinds
constexpr int first_assignment_month = 3;
constexpr int first_assignment_day = 4;
constexpr int first_assignment_year = 5;
constexpr int second_assignment_month = 8;
constexpr int second_assignment_day = 9;
constexpr int second_assignment_year = 10;

// Main form
constexpr int court_code = 11;
constexpr int jury_code = 12;
constexpr int murder_box = 16;
constexpr int other_criminal_box = 17;
constexpr int sdp_or_review_box = 19;
constexpr int c112_s12s_box = 20;
constexpr int other_non_criminal_box = 22;
constexpr int main_grid_first = 23;  // 16 lines of 18 fields
constexpr int main_grid_lines = 16;
constexpr int total_a_block = 311;
constexpr int total_b_block = 312;
constexpr int non_travel_expenses = 320;
constexpr int summary_total_a_hours = 321;
constexpr int a_rate = 322;
constexpr int summary_total_b_hours = 324;
constexpr int b_rate = 325;
constexpr int total_bill = 328;
constexpr int additional_a_hours = 329;
constexpr int additional_b_hours = 330;
constexpr int docket_entries_attached_box = 331;
constexpr int end_of_fiscal_year_box = 332;
constexpr int no_docket_entries_box = 333;
constexpr int interim_bill_box = 334;
constexpr int case_disposed_box = 336;
constexpr int trial_rep_concluded_box = 340;
constexpr int submission_date = 343;
constexpr int continuation_sheet_box = 344;

// Continuation form
constexpr int continuation_grid_first = 11;  // 44 lines of 18 fields
constexpr int continuation_grid_lines = 44;
constexpr int continuation_total_a_block = 803;
constexpr int continuation_total_b_block = 804;

// Within a grid line: month, day, year, then the 15 hour columns.
constexpr int grid_line_width = 18;
constexpr int grid_month = 0;
constexpr int grid_day = 1;
constexpr int grid_year = 2;
constexpr int grid_first_column = 3;  // column c (1..15) is at offset 2 + c
constexpr int grid_total_a_column = 7;
constexpr int grid_wait_column = 8;
constexpr int grid_total_b_column = 15;

}  // namespace field

// The names of the fields the checks read, for reports and the field table.
enum class FieldForm { both, main, continuation };

struct FieldName {
  int line;
  FieldForm form;
  std::string_view name;
};

// Every field the checks read outside the service-line grids, in line order. A grid field is
// named from its line and its place in the line: "grid line 2 month", "grid line 2 TRIAL".
inline constexpr std::array named_fields{
    FieldName{field::first_assignment_month, FieldForm::both, "first assignment month"},
    FieldName{field::first_assignment_day, FieldForm::both, "first assignment day"},
    FieldName{field::first_assignment_year, FieldForm::both, "first assignment year"},
    FieldName{field::second_assignment_month, FieldForm::both, "second assignment month"},
    FieldName{field::second_assignment_day, FieldForm::both, "second assignment day"},
    FieldName{field::second_assignment_year, FieldForm::both, "second assignment year"},
    FieldName{field::court_code, FieldForm::main, "court code"},
    FieldName{field::jury_code, FieldForm::main, "jury code"},
    FieldName{field::murder_box, FieldForm::main, "MURDER box"},
    FieldName{field::other_criminal_box, FieldForm::main, "OTHER CRIMINAL box"},
    FieldName{field::sdp_or_review_box, FieldForm::main, "SDP OR REVIEW box"},
    FieldName{field::c112_s12s_box, FieldForm::main, "C.112,S.12s box"},
    FieldName{field::other_non_criminal_box, FieldForm::main, "OTHER NON-CRIMINAL box"},
    FieldName{field::total_a_block, FieldForm::main, "TOTAL A hours block"},
    FieldName{field::total_b_block, FieldForm::main, "TOTAL B hours block"},
    FieldName{field::non_travel_expenses, FieldForm::main, "non-travel expenses"},
    FieldName{field::summary_total_a_hours, FieldForm::main, "TOTAL A hours of the bill summary"},
    FieldName{field::a_rate, FieldForm::main, "A rate"},
    FieldName{field::summary_total_b_hours, FieldForm::main, "TOTAL B hours of the bill summary"},
    FieldName{field::b_rate, FieldForm::main, "B rate"},
    FieldName{field::total_bill, FieldForm::main, "total bill"},
    FieldName{field::additional_a_hours, FieldForm::main, "additional A hours"},
    FieldName{field::additional_b_hours, FieldForm::main, "additional B hours"},
    FieldName{field::docket_entries_attached_box, FieldForm::main, "DOCKET ENTRIES ATTACHED box"},
    FieldName{field::end_of_fiscal_year_box, FieldForm::main, "END OF FISCAL YEAR box"},
    FieldName{field::no_docket_entries_box, FieldForm::main, "NO DOCKET ENTRIES ATTACHED box"},
    FieldName{field::interim_bill_box, FieldForm::main, "INTERIM BILL box"},
    FieldName{field::case_disposed_box, FieldForm::main, "CASE DISPOSED THIS COURT box"},
    FieldName{field::trial_rep_concluded_box, FieldForm::main, "TRIAL REP CONCLUDED box"},
    FieldName{field::submission_date, FieldForm::main, "submission date"},
    FieldName{field::continuation_sheet_box, FieldForm::main, "CONTINUATION SHEET box"},
    FieldName{field::continuation_total_a_block, FieldForm::continuation, "TOTAL A hours block"},
    FieldName{field::continuation_total_b_block, FieldForm::continuation, "TOTAL B hours block"},
};

// The name of field `line` on a form of that kind; empty for a field the checks do not read.
const std::string& field_name(FormKind kind, int line);
// Every field the checks read, with its name and form kind, as a markdown document.
std::string field_table_markdown();

#endif
