#ifndef FORMDATA_FIELD_MAP_H
#define FORMDATA_FIELD_MAP_H
// Which field of the saved form holds what. No rule names a field by its bare number.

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

#endif
