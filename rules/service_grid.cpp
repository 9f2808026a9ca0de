#include "rules/service_grid.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/message_catalog.h"
#include "formdata/text.h"
#include "rules/date_parts.h"
#include "rules/hours_faults.h"

namespace {

// A numeric cell holds only these characters; an empty cell is numeric.
constexpr CharSet numeric_set = "0123456789+-. ";
// A cell shows hours when it holds a character outside this set.
constexpr CharSet no_hours_set = "0+-. ";
// What each character tells about the cell it stands in, so that one pass answers both.
enum CellCharacter : unsigned char { not_numeric = 1, shows_hours = 2 };
constexpr std::array<unsigned char, 256> cell_characters = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    table[c] = (numeric_set.contains(ch) ? 0 : not_numeric) | (no_hours_set.contains(ch) ? 0 : shows_hours);
  }
  return table;
}();

// The CellCharacter bits of any of the cell's characters.
unsigned cell_character_bits(std::string_view cell) {
  unsigned bits = 0;
  for (char c : cell) bits |= cell_characters[static_cast<unsigned char>(c)];
  return bits;
}

constexpr Fixed day_hours = whole(24);
constexpr Fixed wait_limit = whole(1);

struct GridLayout {
  int first_field;
  int lines;
};

GridLayout layout_for(FormKind kind) {
  if (kind == FormKind::continuation_form) return {field::continuation_grid_first, field::continuation_grid_lines};
  return {field::main_grid_first, field::main_grid_lines};
}

// One service line: where its fields are and its date of service as stored.
struct GridLine {
  int number;      // 1-based
  int base;        // field of the line's month
  std::string_view month, day, year;
  // The date and the line number as the messages quote them, built for the line's first message.
  mutable std::string date, number_text;

  int cell_field(int column) const { return base + field::grid_first_column + column - 1; }
  int month_field() const { return base + field::grid_month; }
  int day_field() const { return base + field::grid_day; }
  int year_field() const { return base + field::grid_year; }
};

// Joins message parts; built only for a message that is appended.
std::string join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view p : parts) size += p.size();
  std::string out;
  out.reserve(size);
  for (std::string_view p : parts) out += p;
  return out;
}

const std::string& date_text(const GridLine& line) {
  if (line.date.empty()) line.date = join({line.month, "/", line.day, "/", line.year});
  return line.date;
}

// The line number as it stands in the messages, with its leading space.
const std::string& line_text(const GridLine& line) {
  if (line.number_text.empty()) line.number_text = number_text(static_cast<std::int64_t>(line.number));
  return line.number_text;
}

FieldList date_fields(const GridLine& line) { return {line.month_field(), line.day_field(), line.year_field()}; }

FieldList total_fields(const GridLine& line) {
  return {line.cell_field(field::grid_total_a_column), line.cell_field(field::grid_total_b_column)};
}

// The line's 15 hour cells. The grid sum reads them all: it is the line sum less the two totals.
FieldList all_cell_fields(const GridLine& line) {
  FieldList fields;
  for (int c = 1; c <= grid_column_count; ++c) fields.push_back(line.cell_field(c));
  return fields;
}

// Appends an ERROR about one cell; `after_line_number` follows the line number on the second line.
void append_cell_error(CheckContext& ctx, const GridLine& line, int column, std::string_view cell,
                       std::string_view id, std::string_view after_line_number, std::string_view last) {
  std::string_view date = date_text(line);
  append_joined_message(ctx.messages, MessageOrigin{id, {line.cell_field(column)}, line.number},
                        {{"ERROR: THE HOURS (", cell, ") IN THE ", ctx.tables.grid_labels[column]},
                         {"       COLUMN FOR THE SERVICE DATE ", date, " ON LINE NUMBER", line_text(line),
                          after_line_number},
                         {last}});
}

void append_cell_warning(CheckContext& ctx, const GridLine& line, int column, std::string_view cell) {
  std::string_view date = date_text(line);
  append_joined_message(
      ctx.messages, MessageOrigin{message::grid_over_warning_level.id, {line.cell_field(column)}, line.number},
      {{"WARNING: THE HOURS (", cell, ") IN THE ", ctx.tables.grid_labels[column]},
       {"         COLUMN FOR THE SERVICE DATE ", date, " ON LINE NUMBER", line_text(line)},
       {"         ARE GREATER THAN THE WARNING LEVEL (", number_text(ctx.warning_level), " HOURS ) SELECTED"}});
}

// The cells of a line that held short decimals, with their values, so that the wait and the
// totals are read once.
struct ShortCells {
  unsigned columns = 0;  // bit c for column c
  std::array<std::int64_t, grid_column_count + 1> count;  // set for those columns alone

  bool has(int column) const { return (columns >> column) & 1; }
  Fixed value(int column) const { return Fixed{count[static_cast<std::size_t>(column)]}; }
};

// Checks the hour cells of a line and returns the line sum; sets `has_hours` when any cell shows hours.
Fixed check_cells(CheckContext& ctx, const GridLine& line, bool& has_hours, ShortCells& short_cells) {
  Fixed sum{};
  // An empty cell reads as 0, which passes every test below unless the warning level is under 0.
  bool empty_cell_passes = ctx.warning_level >= Fixed{};
  for (int c = 1; c <= grid_column_count; ++c) {
    std::string_view cell = ctx.form.field(line.cell_field(c));
    if (cell.empty() && empty_cell_passes) continue;  // most cells are empty
    Fixed hours;
    if (read_short_decimal(cell, hours.ten_thousandths)) {
      // Digits and a point are numeric, and show hours when a digit is not 0.
      if (hours != Fixed{}) has_hours = true;
      short_cells.columns |= 1u << c;
      short_cells.count[static_cast<std::size_t>(c)] = hours.ten_thousandths;
    } else {
      unsigned bits = cell_character_bits(cell);
      if (bits & shows_hours) has_hours = true;
      if (bits & not_numeric) {
        append_cell_error(ctx, line, c, cell, message::grid_non_numeric.id, " ARE",
                          "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT");
        continue;
      }
      hours = text_to_fixed_in_full(cell);  // not a short decimal
    }
    sum = sum + hours;
    HoursFaults faults = hours_faults(hours);
    // At most one message per cell; 24 and the warning level itself pass.
    if (hours > day_hours)
      append_cell_error(ctx, line, c, cell, message::grid_over_24.id, "", "       EXCEED 24 HOURS");
    else if (faults.negative)
      append_cell_error(ctx, line, c, cell, message::grid_negative.id, "", "       ARE LESS THAN 0.0");
    else if (faults.not_quarter_hour)
      append_cell_error(ctx, line, c, cell, message::grid_not_quarter_hour.id, "",
                        "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS");
    else if (hours > ctx.warning_level)
      append_cell_warning(ctx, line, c, cell);
  }
  return sum;
}

void append_date_part_error(CheckContext& ctx, const GridLine& line, std::string_view id, std::string_view label,
                            std::string_view part) {
  append_joined_message(ctx.messages, MessageOrigin{id, date_fields(line), line.number},
                        {{label, part, ") IN THE DATE OF SERVICE (", date_text(line), ")"},
                         {"       ON LINE NUMBER ", line_text(line), " IS INCORRECT"}});
}

// A date is needed on a line that shows hours or whose date is partly filled in.
void check_date_of_service(CheckContext& ctx, const GridLine& line, bool has_hours) {
  // The most common line of all, an empty one, needs no date.
  if (!has_hours && line.month.empty() && line.day.empty() && line.year.empty()) return;
  DatePartClasses c = classify_date_parts(line.month, line.day, line.year);
  if (!has_hours && c.sum() == all_parts_blank) return;
  if (c.month != part_valid)
    append_date_part_error(ctx, line, message::grid_date_month.id, "ERROR: THE MONTH (", line.month);
  if (c.day != part_valid) append_date_part_error(ctx, line, message::grid_date_day.id, "ERROR: THE DAY (", line.day);
  if (c.year != part_valid)
    append_date_part_error(ctx, line, message::grid_date_year.id, "ERROR: THE YEAR (", line.year);
}

void check_waiting_time(CheckContext& ctx, const GridLine& line, const ShortCells& short_cells) {
  int wait_field = line.cell_field(field::grid_wait_column);
  std::string_view wait_text = ctx.form.field(wait_field);
  if (wait_text.empty()) return;  // no wait
  constexpr int column = field::grid_wait_column;
  Fixed wait = short_cells.has(column) ? short_cells.value(column) : text_to_fixed(wait_text);
  if (wait <= wait_limit) return;
  append_joined_message(ctx.messages, MessageOrigin{message::grid_wait_over_1.id, {wait_field}, line.number},
                        {{"ERROR: THE WAIT TIME (", number_text(wait), " )FOR THE SERVICE DATE "},
                         {"       ", date_text(line), " ON LINE NUMBER ", line_text(line), " EXCEEDS ONE HOUR"}});
}

// TOTAL A plus TOTAL B against 24 hours, the other columns' sum and the warning level.
void check_day_totals(CheckContext& ctx, const GridLine& line, Fixed line_sum, const ShortCells& short_cells) {
  // Both totals count from their texts, numeric or not, and are rounded once together.
  std::string_view total_b = ctx.form.field(line.cell_field(field::grid_total_b_column));
  std::string_view total_a = ctx.form.field(line.cell_field(field::grid_total_a_column));
  constexpr int a = field::grid_total_a_column, b = field::grid_total_b_column;
  // Two short decimals are exact: their sum is the sum of the texts.
  Fixed totals = short_cells.has(a) && short_cells.has(b) ? short_cells.value(b) + short_cells.value(a)
                 : total_a.empty() && total_b.empty()     ? Fixed{}
                                                          : text_sum_to_fixed(total_b, total_a);
  Fixed grid_sum = line_sum - totals;
  bool serious = false;

  if (totals > day_hours) {
    append_joined_message(ctx.messages,
                          MessageOrigin{message::grid_total_a_b_over_24.id, total_fields(line), line.number},
                          {{"ERROR: THE TOTAL A AND B HOURS (", number_text(totals), " )FOR THE SERVICE DATE "},
                           {"       ", date_text(line), " ON LINE NUMBER ", line_text(line), " EXCEEDS 24 HOURS"}});
    serious = true;
  }
  if (grid_sum > day_hours) {
    append_joined_message(ctx.messages, MessageOrigin{message::grid_sum_over_24.id, all_cell_fields(line), line.number},
                          {{"ERROR: THE SUM OF THE HOURS IN THE GRID (", number_text(grid_sum), " )"},
                           {"       IS GREATER THAN 24 HOURS FOR THE SERVICE DATE ", date_text(line)},
                           {"       ON LINE NUMBER ", line_text(line)}});
    serious = true;
  }
  if (line_sum - 2 * totals != Fixed{}) {
    append_joined_message(
        ctx.messages, MessageOrigin{message::grid_sum_not_equal.id, all_cell_fields(line), line.number},
        {{"ERROR: THE SUM OF THE HOURS IN THE GRID (", number_text(grid_sum), " ) DOESN'T EQUAL"},
         {"       THE TOTAL A AND B HOURS (", number_text(totals), " ) FOR THE SERVICE DATE "},
         {"       ", date_text(line), " ON LINE NUMBER ", std::to_string(line.number), ". MOST LIKELY MATH (F6)"},
         {"       WAS NOT PERFORMED PRIOR TO DATA CHECKING"}});
  }
  // A day over 24 hours is reported once, without the warnings on top.
  if (serious) return;
  if (totals > ctx.warning_level) {
    append_joined_message(ctx.messages,
                          MessageOrigin{message::grid_total_a_b_over_warning_level.id, total_fields(line), line.number},
                          {{"WARNING: THE TOTAL A AND B HOURS (", number_text(totals), " ) FOR THE SERVICE DATE "},
                           {"         ", date_text(line), " ON LINE NUMBER", line_text(line), " ARE GREATER THAN THE"},
                           {"         WARNING LEVEL (", number_text(ctx.warning_level), " HOURS ) SELECTED"}});
  }
  if (grid_sum > ctx.warning_level) {
    append_joined_message(ctx.messages,
                          MessageOrigin{message::grid_sum_over_warning_level.id, all_cell_fields(line), line.number},
                          {{"WARNING: THE SUM OF THE GRID HOURS (", number_text(grid_sum), " ) FOR THE SERVICE DATE"},
                           {"         ", date_text(line), " ON LINE NUMBER", line_text(line), " IS GREATER THAN THE"},
                           {"         WARNING LEVEL (", number_text(ctx.warning_level), " HOURS ) SELECTED"}});
  }
}

}  // namespace

void check_service_grid(CheckContext& ctx) {
  GridLayout layout = layout_for(ctx.form_kind);
  GridLine line{};
  for (int l = 1; l <= layout.lines; ++l) {
    line.number = l;
    line.base = layout.first_field + field::grid_line_width * (l - 1);
    line.date.clear();
    line.number_text.clear();
    line.month = ctx.form.field(line.month_field());
    line.day = ctx.form.field(line.day_field());
    line.year = ctx.form.field(line.year_field());

    bool has_hours = false;
    ShortCells short_cells;
    Fixed line_sum = check_cells(ctx, line, has_hours, short_cells);
    check_date_of_service(ctx, line, has_hours);
    check_waiting_time(ctx, line, short_cells);
    check_day_totals(ctx, line, line_sum, short_cells);
  }
}
