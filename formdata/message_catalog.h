#ifndef FORMDATA_MESSAGE_CATALOG_H
#define FORMDATA_MESSAGE_CATALOG_H
// Every message the data check can append, each named once: its identifier (the rule group,
// a point, the message within the group), its severity, the form fields it records, and the
// first line of its text with the inserted parts in braces. A rule appends a message under
// its entry's identifier; the message texts themselves stay with the rules.

#include <array>
#include <string>
#include <string_view>

#include "formdata/message_list.h"

struct MessageEntry {
  std::string_view id;
  Severity severity;
  std::string_view fields;      // the form fields the message records, in words; empty for none
  std::string_view first_line;  // the first line, each inserted part written as {name}
};

namespace message {

// The list header
inline constexpr MessageEntry header_line_numbers{"header.line-numbers", Severity::note, "",
                                                  "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW"};

// Assignment dates
inline constexpr MessageEntry dates_first_assignment_month{
    "dates.first-assignment-month", Severity::error, "3, 4, 5 (first assignment month, day, year)",
    "ERROR: THE MONTH ({month}) IN THE FIRST ASSIGNMENT DATE ({month}/{day}/{year})"};
inline constexpr MessageEntry dates_first_assignment_day{
    "dates.first-assignment-day", Severity::error, "3, 4, 5 (first assignment month, day, year)",
    "ERROR: THE DAY ({day}) IN THE FIRST ASSIGNMENT DATE ({month}/{day}/{year})"};
inline constexpr MessageEntry dates_first_assignment_year{
    "dates.first-assignment-year", Severity::error, "3, 4, 5 (first assignment month, day, year)",
    "ERROR: THE YEAR ({year}) IN THE FIRST ASSIGNMENT DATE ({month}/{day}/{year})"};
inline constexpr MessageEntry dates_second_assignment_month{
    "dates.second-assignment-month", Severity::error, "8, 9, 10 (second assignment month, day, year)",
    "ERROR: THE MONTH ({month}) IN THE SECOND ASSIGNMENT DATE ({month}/{day}/{year})"};
inline constexpr MessageEntry dates_second_assignment_day{
    "dates.second-assignment-day", Severity::error, "8, 9, 10 (second assignment month, day, year)",
    "ERROR: THE DAY ({day}) IN THE SECOND ASSIGNMENT DATE ({month}/{day}/{year})"};
inline constexpr MessageEntry dates_second_assignment_year{
    "dates.second-assignment-year", Severity::error, "8, 9, 10 (second assignment month, day, year)",
    "ERROR: THE YEAR ({year}) IN THE SECOND ASSIGNMENT DATE ({month}/{day}/{year})"};

// Court and jury codes
inline constexpr MessageEntry court_invalid_code{"court.invalid-code", Severity::error, "11 (court code)",
                                                 "ERROR: \"{court code}\" IS NOT A VALID COURT CODE"};
inline constexpr MessageEntry jury_small_j{"jury.small-j", Severity::warning, "12 (jury code)",
                                           "WARNING: JURY CODE IS A SMALL CASE \"j\""};
inline constexpr MessageEntry jury_invalid{"jury.invalid", Severity::error, "12 (jury code)",
                                           "ERROR: JURY CODE \"{jury code}\" IS NOT A \"J\" OR A <SPACE>"};

// Case-code boxes
inline constexpr MessageEntry case_codes_none{
    "case-codes.none", Severity::error, "16, 17, 19, 20, 22 (the case-code boxes)", "ERROR: NO CASE CODE CHECKED"};
inline constexpr MessageEntry case_codes_more_than_one{
    "case-codes.more-than-one", Severity::error, "the checked boxes among 16, 17, 19, 20, 22",
    "ERROR: MORE THAN ONE CASE CODE BOX IS CHECKED, THE BOXES ARE -"};

// Service-line grid; each message also records its grid line, which gives its date of service
inline constexpr MessageEntry grid_non_numeric{"grid.non-numeric", Severity::error, "the hour cell",
                                               "ERROR: THE HOURS ({cell}) IN THE {label}"};
inline constexpr MessageEntry grid_over_24{"grid.over-24", Severity::error, "the hour cell",
                                           "ERROR: THE HOURS ({cell}) IN THE {label}"};
inline constexpr MessageEntry grid_negative{"grid.negative", Severity::error, "the hour cell",
                                            "ERROR: THE HOURS ({cell}) IN THE {label}"};
inline constexpr MessageEntry grid_not_quarter_hour{"grid.not-quarter-hour", Severity::error, "the hour cell",
                                                    "ERROR: THE HOURS ({cell}) IN THE {label}"};
inline constexpr MessageEntry grid_over_warning_level{"grid.over-warning-level", Severity::warning, "the hour cell",
                                                      "WARNING: THE HOURS ({cell}) IN THE {label}"};
inline constexpr MessageEntry grid_date_month{
    "grid.date-month", Severity::error, "the line's month, day and year",
    "ERROR: THE MONTH ({month}) IN THE DATE OF SERVICE ({month}/{day}/{year})"};
inline constexpr MessageEntry grid_date_day{"grid.date-day", Severity::error, "the line's month, day and year",
                                            "ERROR: THE DAY ({day}) IN THE DATE OF SERVICE ({month}/{day}/{year})"};
inline constexpr MessageEntry grid_date_year{"grid.date-year", Severity::error, "the line's month, day and year",
                                             "ERROR: THE YEAR ({year}) IN THE DATE OF SERVICE ({month}/{day}/{year})"};
inline constexpr MessageEntry grid_wait_over_1{"grid.wait-over-1", Severity::error,
                                               "the line's waiting cell (column 8)",
                                               "ERROR: THE WAIT TIME ({wait} )FOR THE SERVICE DATE "};
inline constexpr MessageEntry grid_total_a_b_over_24{"grid.total-a-b-over-24", Severity::error,
                                                     "the line's TOTAL A and TOTAL B cells (columns 7 and 15)",
                                                     "ERROR: THE TOTAL A AND B HOURS ({A+B} )FOR THE SERVICE DATE "};
inline constexpr MessageEntry grid_sum_over_24{"grid.sum-over-24", Severity::error, "the line's 15 hour cells",
                                               "ERROR: THE SUM OF THE HOURS IN THE GRID ({grid sum} )"};
inline constexpr MessageEntry grid_sum_not_equal{"grid.sum-not-equal", Severity::error, "the line's 15 hour cells",
                                                 "ERROR: THE SUM OF THE HOURS IN THE GRID ({grid sum} ) DOESN'T EQUAL"};
inline constexpr MessageEntry grid_total_a_b_over_warning_level{
    "grid.total-a-b-over-warning-level", Severity::warning, "the line's TOTAL A and TOTAL B cells (columns 7 and 15)",
    "WARNING: THE TOTAL A AND B HOURS ({A+B} ) FOR THE SERVICE DATE "};
inline constexpr MessageEntry grid_sum_over_warning_level{
    "grid.sum-over-warning-level", Severity::warning, "the line's 15 hour cells",
    "WARNING: THE SUM OF THE GRID HOURS ({grid sum} ) FOR THE SERVICE DATE"};

// Hour blocks under the grid, on both form kinds
inline constexpr MessageEntry hour_blocks_total_a_negative{"hour-blocks.total-a-negative", Severity::error,
                                                           "311 (TOTAL A hours block; 803 on a continuation form)",
                                                           "ERROR: THE HOURS ({hours}) IN THE "};
inline constexpr MessageEntry hour_blocks_total_a_not_quarter_hour{
    "hour-blocks.total-a-not-quarter-hour", Severity::error, "311 (TOTAL A hours block; 803 on a continuation form)",
    "ERROR: THE HOURS ({hours}) IN THE "};
inline constexpr MessageEntry hour_blocks_total_b_negative{"hour-blocks.total-b-negative", Severity::error,
                                                           "312 (TOTAL B hours block; 804 on a continuation form)",
                                                           "ERROR: THE HOURS ({hours}) IN THE "};
inline constexpr MessageEntry hour_blocks_total_b_not_quarter_hour{
    "hour-blocks.total-b-not-quarter-hour", Severity::error, "312 (TOTAL B hours block; 804 on a continuation form)",
    "ERROR: THE HOURS ({hours}) IN THE "};

// Non-travel expenses
inline constexpr MessageEntry expenses_over_25{"expenses.over-25", Severity::warning, "320 (non-travel expenses)",
                                               "WARNING: THE NON TRAVEL EXPENSES ($ {expenses}) ARE $25 OR GREATER."};

// TOTAL A and TOTAL B hours of the bill summary
inline constexpr MessageEntry summary_hours_total_a_negative{"summary-hours.total-a-negative", Severity::error,
                                                             "321 (TOTAL A hours of the bill summary)",
                                                             "ERROR: THE HOURS ({hours}) IN THE"};
inline constexpr MessageEntry summary_hours_total_a_not_quarter{"summary-hours.total-a-not-quarter", Severity::error,
                                                                "321 (TOTAL A hours of the bill summary)",
                                                                "ERROR: THE HOURS ({hours}) IN THE"};
inline constexpr MessageEntry summary_hours_total_b_negative{"summary-hours.total-b-negative", Severity::error,
                                                             "324 (TOTAL B hours of the bill summary)",
                                                             "ERROR: THE HOURS ({hours}) IN THE"};
inline constexpr MessageEntry summary_hours_total_b_not_quarter{"summary-hours.total-b-not-quarter", Severity::error,
                                                                "324 (TOTAL B hours of the bill summary)",
                                                                "ERROR: THE HOURS ({hours}) IN THE"};

// A rate
inline constexpr MessageEntry a_rate_invalid{"a-rate.invalid", Severity::error, "322 (A rate)",
                                             "ERROR: THE A RATE IS INCORRECT, IT SHOULD BE $50 OR $35, NOT $ {rate}"};
inline constexpr MessageEntry a_rate_murder{"a-rate.murder", Severity::error, "322, 16 (A rate, MURDER box)",
                                            "ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry a_rate_other_criminal{"a-rate.other-criminal", Severity::error,
                                                    "322, 17 (A rate, OTHER CRIMINAL box)",
                                                    "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry a_rate_sdp_or_review{"a-rate.sdp-or-review", Severity::error,
                                                   "322, 19 (A rate, SDP OR REVIEW box)",
                                                   "ERROR: THE SDP OR REVIEW CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry a_rate_c112_s12s{"a-rate.c112-s12s", Severity::error, "322, 20 (A rate, C.112,S.12s box)",
                                               "ERROR: THE C.112,S.12s CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry a_rate_other_non_criminal{
    "a-rate.other-non-criminal", Severity::error, "322, 22 (A rate, OTHER NON-CRIMINAL box)",
    "ERROR: THE OTHER NON-CRIMINAL CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry a_rate_not_compared{"a-rate.not-compared", Severity::error,
                                                  "16, 17, 19, 20, 22 (the case-code boxes)",
                                                  "ERROR: THE A RATE HAS NOT BEEN COMPARED TO THE CASE CODES"};

// B rate
inline constexpr MessageEntry b_rate_invalid{"b-rate.invalid", Severity::error, "325 (B rate)",
                                             "ERROR: THE B RATE IS INCORRECT, IT SHOULD BE $50, $35, OR $25,"};
inline constexpr MessageEntry b_rate_murder{"b-rate.murder", Severity::error, "325, 16 (B rate, MURDER box)",
                                            "ERROR: THE MURDER CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry b_rate_invalid_court{"b-rate.invalid-court", Severity::warning,
                                                   "17, 11 (OTHER CRIMINAL box, court code)",
                                                   "WARNING: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT AN"};
inline constexpr MessageEntry b_rate_probate_court{"b-rate.probate-court", Severity::error,
                                                   "325, 17, 11 (B rate, OTHER CRIMINAL box, court code)",
                                                   "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry b_rate_other_criminal{"b-rate.other-criminal", Severity::error,
                                                    "325, 17, 11 (B rate, OTHER CRIMINAL box, court code)",
                                                    "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry b_rate_sdp_or_review{"b-rate.sdp-or-review", Severity::error,
                                                   "325, 19 (B rate, SDP OR REVIEW box)",
                                                   "ERROR: THE SDP OR REVIEW CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry b_rate_c112_s12s{"b-rate.c112-s12s", Severity::error, "325, 20 (B rate, C.112,S.12s box)",
                                               "ERROR: THE C.112,S.12s CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry b_rate_other_non_criminal{
    "b-rate.other-non-criminal", Severity::error, "325, 22 (B rate, OTHER NON-CRIMINAL box)",
    "ERROR: THE OTHER NON-CRIMINAL CASE CODE BOX IS CHECKED BUT THE"};
inline constexpr MessageEntry b_rate_not_compared{"b-rate.not-compared", Severity::error,
                                                  "16, 17, 19, 20, 22 (the case-code boxes)",
                                                  "ERROR: THE B RATE HAS NOT BEEN COMPARED TO THE CASE CODES"};

// Additional hours and the continuation sheet
inline constexpr MessageEntry additional_hours_a_negative{
    "additional-hours.a-negative", Severity::error, "329 (additional A hours)", "ERROR: THE HOURS ({hours}) IN THE"};
inline constexpr MessageEntry additional_hours_a_not_quarter{"additional-hours.a-not-quarter", Severity::error,
                                                             "329 (additional A hours)",
                                                             "ERROR: THE HOURS ({hours}) IN THE ADDITIONAL A HOURS"};
inline constexpr MessageEntry additional_hours_b_negative{
    "additional-hours.b-negative", Severity::error, "330 (additional B hours)", "ERROR: THE HOURS ({hours}) IN THE"};
inline constexpr MessageEntry additional_hours_b_not_quarter{"additional-hours.b-not-quarter", Severity::error,
                                                             "330 (additional B hours)",
                                                             "ERROR: THE HOURS ({hours}) IN THE ADDITIONAL B HOURS"};
inline constexpr MessageEntry continuation_sheet_extra_a_unchecked{
    "continuation-sheet.extra-a-unchecked", Severity::error, "329, 344 (additional A hours, CONTINUATION SHEET box)",
    "ERROR: EXTRA A HOURS ({hours}) ARE GREATER THAN ZERO"};
inline constexpr MessageEntry continuation_sheet_extra_b_unchecked{
    "continuation-sheet.extra-b-unchecked", Severity::error, "330, 344 (additional B hours, CONTINUATION SHEET box)",
    "ERROR: EXTRA B HOURS ({hours}) ARE GREATER THAN ZERO"};
inline constexpr MessageEntry continuation_sheet_checked_without_extra{
    "continuation-sheet.checked-without-extra", Severity::error,
    "329, 330, 344 (additional A and B hours, CONTINUATION SHEET box)",
    "ERROR: NEITHER THE EXTRA A NOR THE EXTRA B HOURS ARE GREATER"};

// Docket entries
inline constexpr MessageEntry docket_standing_warning{
    "docket.standing-warning", Severity::warning, "",
    "WARNING: EVEN THOUGH AN ERROR MESSAGE IS NOT GENERATED DURING THE"};
inline constexpr MessageEntry docket_one_box_of_two{"docket.one-box-of-two", Severity::error,
                                                    "331, 333 (DOCKET ENTRIES ATTACHED and NO DOCKET ENTRIES boxes)",
                                                    "ERROR: EITHER BOTH THE DOCKET ENTRIES ATTACHED AND THE NO DOCKET"};
inline constexpr MessageEntry docket_murder_threshold{
    "docket.murder-threshold", Severity::error, "328, 16, 331 (total bill, MURDER box, DOCKET ENTRIES ATTACHED box)",
    "ERROR: THE MURDER CASE TYPE BOX IS CHECKED AND THE TOTAL"};
inline constexpr MessageEntry docket_superior_court{
    "docket.superior-court", Severity::error,
    "328, 17, 11, 331 (total bill, OTHER CRIMINAL box, court code, DOCKET ENTRIES ATTACHED box)",
    "ERROR: A SUPERIOR COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE"};
inline constexpr MessageEntry docket_district_court{
    "docket.district-court", Severity::error,
    "328, 17, 11, 331 (total bill, OTHER CRIMINAL box, court code, DOCKET ENTRIES ATTACHED box)",
    "ERROR: A DISTRICT COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE"};
inline constexpr MessageEntry docket_juvenile_court{
    "docket.juvenile-court", Severity::error,
    "328, 17, 11, 331 (total bill, OTHER CRIMINAL box, court code, DOCKET ENTRIES ATTACHED box)",
    "ERROR: A JUVENILE COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE"};
inline constexpr MessageEntry docket_no_court_code{
    "docket.no-court-code", Severity::error,
    "328, 17, 11, 331 (total bill, OTHER CRIMINAL box, court code, DOCKET ENTRIES ATTACHED box)",
    "ERROR: WHILE NO COURT CODE HAS BEEN ENTERED, THE OTHER CRIMINAL CASE"};

// Case status and submission date
inline constexpr MessageEntry case_status_none{"case-status.none", Severity::error,
                                               "332, 334, 336, 340 (the case-status boxes)",
                                               "ERROR: NO CASE STATUS CODE CHECKED"};
inline constexpr MessageEntry case_status_more_than_one{
    "case-status.more-than-one", Severity::error, "the checked boxes among 332, 334, 336, 340",
    "ERROR: MORE THAN ONE CASE STATUS CODE BOX IS CHECKED, THE BOXES ARE:"};
inline constexpr MessageEntry submission_date_warning{
    "submission-date.warning", Severity::warning, "343 (submission date)",
    "WARNING: THE SUBMISSION DATE ON YOUR FORM IS {submission date}. BXQ"};

}  // namespace message

// Every entry, in the order in which the check can append them.
inline constexpr std::array message_catalog{
    &message::header_line_numbers,
    &message::dates_first_assignment_month,
    &message::dates_first_assignment_day,
    &message::dates_first_assignment_year,
    &message::dates_second_assignment_month,
    &message::dates_second_assignment_day,
    &message::dates_second_assignment_year,
    &message::court_invalid_code,
    &message::jury_small_j,
    &message::jury_invalid,
    &message::case_codes_none,
    &message::case_codes_more_than_one,
    &message::grid_non_numeric,
    &message::grid_over_24,
    &message::grid_negative,
    &message::grid_not_quarter_hour,
    &message::grid_over_warning_level,
    &message::grid_date_month,
    &message::grid_date_day,
    &message::grid_date_year,
    &message::grid_wait_over_1,
    &message::grid_total_a_b_over_24,
    &message::grid_sum_over_24,
    &message::grid_sum_not_equal,
    &message::grid_total_a_b_over_warning_level,
    &message::grid_sum_over_warning_level,
    &message::hour_blocks_total_a_negative,
    &message::hour_blocks_total_a_not_quarter_hour,
    &message::hour_blocks_total_b_negative,
    &message::hour_blocks_total_b_not_quarter_hour,
    &message::expenses_over_25,
    &message::summary_hours_total_a_negative,
    &message::summary_hours_total_a_not_quarter,
    &message::a_rate_invalid,
    &message::a_rate_murder,
    &message::a_rate_other_criminal,
    &message::a_rate_sdp_or_review,
    &message::a_rate_c112_s12s,
    &message::a_rate_other_non_criminal,
    &message::a_rate_not_compared,
    &message::summary_hours_total_b_negative,
    &message::summary_hours_total_b_not_quarter,
    &message::b_rate_invalid,
    &message::b_rate_murder,
    &message::b_rate_invalid_court,
    &message::b_rate_probate_court,
    &message::b_rate_other_criminal,
    &message::b_rate_sdp_or_review,
    &message::b_rate_c112_s12s,
    &message::b_rate_other_non_criminal,
    &message::b_rate_not_compared,
    &message::additional_hours_a_negative,
    &message::additional_hours_a_not_quarter,
    &message::additional_hours_b_negative,
    &message::additional_hours_b_not_quarter,
    &message::continuation_sheet_extra_a_unchecked,
    &message::continuation_sheet_extra_b_unchecked,
    &message::continuation_sheet_checked_without_extra,
    &message::docket_standing_warning,
    &message::docket_one_box_of_two,
    &message::docket_murder_threshold,
    &message::docket_superior_court,
    &message::docket_district_court,
    &message::docket_juvenile_court,
    &message::docket_no_court_code,
    &message::case_status_none,
    &message::case_status_more_than_one,
    &message::submission_date_warning,
};

// The word a severity is written with: ERROR, WARNING or NOTE.
std::string_view severity_name(Severity severity);
// The catalog as a markdown document with one table row per message.
std::string message_table_markdown();

#endif
