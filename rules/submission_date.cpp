#include "rules/submission_date.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "platform/failure.h"

namespace {

constexpr std::array messages{
    MessageEntry{"submission-date.warning", recorded::fields({field::submission_date}, "submission date"),
                 "WARNING: THE SUBMISSION DATE ON YOUR FORM IS {submission date}. BXQ\n"
                 "         FORM AUTOMATICALLY INSERTS THE CURRENT COMPUTER DATE\n"
                 "         ({today}) ON A BLANK FORM. IF YOU WANT A DIFFERENT\n"
                 "         DATE, PLEASE ENTER IT MANUALLY IN THE SUBMISSION DATE FIELD"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

constexpr std::array<std::string_view, 12> month_abbreviations = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Two characters of the date from a place counted from 0; shorter at the end of the text.
std::string_view date_part(std::string_view date, std::size_t from) {
  return date.substr(std::min(from, date.size()), 2);
}

// Today as it is written in the warning: the month abbreviation, the day as number text
// (no leading zero), a comma and the year, e.g. "MAR 5, 2024".
std::string written_date(std::string_view today) {
  auto month = static_cast<std::int64_t>(text_to_number(date_part(today, 0)));
  auto day = static_cast<std::int64_t>(text_to_number(date_part(today, 3)));
  std::string_view year = today.substr(today.size() < 4 ? 0 : today.size() - 4);
  if (month < 1 || month > 12) throw Failure{failure_code::subscript_out_of_range};
  return std::string(month_abbreviations[static_cast<std::size_t>(month - 1)]) + number_text(day) + ", " +
         std::string(year);
}

}  // namespace

std::span<const MessageEntry> submission_date_messages() { return messages; }

void check_submission_date(CheckContext& ctx) {
  std::string date = written_date(ctx.today);
  std::string submitted = to_upper_cp437(left_trim(ctx.form.field(field::submission_date)));
  append_message(ctx.messages, message("submission-date.warning"),
                 {{"submission date", submitted}, {"today", date}});
}
