#include "rules/service_grid.h"

#include <array>
#include <string>
#include <string_view>

#include "formdata/field_map.h"
#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "rules/date_parts.h"
#include "rules/hours_faults.h"

namespace {

constexpr FieldList day_total_columns = {field::grid_total_a_column, field::grid_total_b_column};

// Every message names the grid line by its date of service and its number.
constexpr std::array messages{
    MessageEntry{"grid.non-numeric", recorded::grid_hour_cell,
                 "ERROR: THE HOURS ({cell}) IN THE {label}\n"
                 "       COLUMN FOR THE SERVICE DATE {month}/{day}/{year} ON LINE NUMBER{line} ARE\n"
                 "       NON-NUMERIC.  MATH CALCULATIONS ON THE BILL WILL BE INCORRECT"},
    MessageEntry{"grid.over-24", recorded::grid_hour_cell,
                 "ERROR: THE HOURS ({cell}) IN THE {label}\n"
                 "       COLUMN FOR THE SERVICE DATE {month}/{day}/{year} ON LINE NUMBER{line}\n"
                 "       EXCEED 24 HOURS"},
    MessageEntry{"grid.negative", recorded::grid_hour_cell,
                 "ERROR: THE HOURS ({cell}) IN THE {label}\n"
                 "       COLUMN FOR THE SERVICE DATE {month}/{day}/{year} ON LINE NUMBER{line}\n"
                 "       ARE LESS THAN 0.0"},
    MessageEntry{"grid.not-quarter-hour", recorded::grid_hour_cell,
                 "ERROR: THE HOURS ({cell}) IN THE {label}\n"
                 "       COLUMN FOR THE SERVICE DATE {month}/{day}/{year} ON LINE NUMBER{line}\n"
                 "       ARE NOT IN QUARTER HOUR (.25) INCREMENTS"},
    MessageEntry{"grid.over-warning-level", recorded::grid_hour_cell,
                 "WARNING: THE HOURS ({cell}) IN THE {label}\n"
                 "         COLUMN FOR THE SERVICE DATE {month}/{day}/{year} ON LINE NUMBER{line}\n"
                 "         ARE GREATER THAN THE WARNING LEVEL ({level} HOURS ) SELECTED"},
    MessageEntry{"grid.date-month", recorded::grid_date,
                 "ERROR: THE MONTH ({month}) IN THE DATE OF SERVICE ({month}/{day}/{year})\n"
                 "       ON LINE NUMBER {line} IS INCORRECT"},
    MessageEntry{"grid.date-day", recorded::grid_date,
                 "ERROR: THE DAY ({day}) IN THE DATE OF SERVICE ({month}/{day}/{year})\n"
                 "       ON LINE NUMBER {line} IS INCORRECT"},
    MessageEntry{"grid.date-year", recorded::grid_date,
                 "ERROR: THE YEAR ({year}) IN THE DATE OF SERVICE ({month}/{day}/{year})\n"
                 "       ON LINE NUMBER {line} IS INCORRECT"},
    MessageEntry{"grid.wait-over-1", recorded::grid_columns({field::grid_wait_column}, "waiting cell"),
                 "ERROR: THE WAIT TIME ({wait} )FOR THE SERVICE DATE \n"
                 "       {month}/{day}/{year} ON LINE NUMBER {line} EXCEEDS ONE HOUR"},
    MessageEntry{"grid.total-a-b-over-24", recorded::grid_columns(day_total_columns, "TOTAL A and TOTAL B cells"),
                 "ERROR: THE TOTAL A AND B HOURS ({A+B} )FOR THE SERVICE DATE \n"
                 "       {month}/{day}/{year} ON LINE NUMBER {line} EXCEEDS 24 HOURS"},
    // The grid sum reads every cell: it is the line sum less the two totals.
    MessageEntry{"grid.sum-over-24", recorded::grid_all_cells,
                 "ERROR: THE SUM OF THE HOURS IN THE GRID ({grid sum} )\n"
                 "       IS GREATER THAN 24 HOURS FOR THE SERVICE DATE {month}/{day}/{year}\n"
                 "       ON LINE NUMBER {line}"},
    MessageEntry{"grid.sum-not-equal", recorded::grid_all_cells,
                 "ERROR: THE SUM OF THE HOURS IN THE GRID ({grid sum} ) DOESN'T EQUAL\n"
                 "       THE TOTAL A AND B HOURS ({A+B} ) FOR THE SERVICE DATE \n"
                 "       {month}/{day}/{year} ON LINE NUMBER {line digits}. MOST LIKELY MATH (F6)\n"
                 "       WAS NOT PERFORMED PRIOR TO DATA CHECKING"},
    MessageEntry{"grid.total-a-b-over-warning-level",
                 recorded::grid_columns(day_total_columns, "TOTAL A and TOTAL B cells"),
                 "WARNING: THE TOTAL A AND B HOURS ({A+B} ) FOR THE SERVICE DATE \n"
                 "         {month}/{day}/{year} ON LINE NUMBER{line} ARE GREATER THAN THE\n"
                 "         WARNING LEVEL ({level} HOURS ) SELECTED"},
    MessageEntry{"grid.sum-over-warning-level", recorded::grid_all_cells,
                 "WARNING: THE SUM OF THE GRID HOURS ({grid sum} ) FOR THE SERVICE DATE\n"
                 "         {month}/{day}/{year} ON LINE NUMBER{line} IS GREATER THAN THE\n"
                 "         WARNING LEVEL ({level} HOURS ) SELECTED"},
};

consteval const MessageEntry& message(std::string_view id) { return entry_in(messages, id); }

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
  // The line number as the messages quote it, built for the line's first message.
  mutable std::string number_text;

  int cell_field(int column) const { return base + field::grid_first_column + column - 1; }
  int month_field() const { return base + field::grid_month; }
  int day_field() const { return base + field::grid_day; }
  int year_field() const { return base + field::grid_year; }
};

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

// Appends a message about the line: its date of service and its number, and up to three
// inserts of the message's own.
void append_line_message(CheckContext& ctx, const GridLine& line, const MessageEntry& entry, FieldList fields,
                         Insert a = {}, Insert b = {}, Insert c = {}) {
  append_message(ctx.messages, entry, FoundFields{fields, line.number},
                 {{"month", line.month}, {"day", line.day}, {"year", line.year}, {"line", line_text(line)}, a, b, c});
}

// Appends a message about one cell.
void append_cell_message(CheckContext& ctx, const GridLine& line, int column, std::string_view cell,
                         const MessageEntry& entry, Insert more = {}) {
  append_line_message(ctx, line, entry, {line.cell_field(column)}, {"cell", cell},
                      {"label", ctx.tables.grid_labels[column]}, more);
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
        append_cell_message(ctx, line, c, cell, message("grid.non-numeric"));
        continue;
      }
      hours = text_to_fixed_in_full(cell);  // not a short decimal
    }
    sum = sum + hours;
    HoursFaults faults = hours_faults(hours);
    // At most one message per cell; 24 and the warning level itself pass.
    if (hours > day_hours)
      append_cell_message(ctx, line, c, cell, message("grid.over-24"));
    else if (faults.negative)
      append_cell_message(ctx, line, c, cell, message("grid.negative"));
    else if (faults.not_quarter_hour)
      append_cell_message(ctx, line, c, cell, message("grid.not-quarter-hour"));
    else if (hours > ctx.warning_level)
      append_cell_message(ctx, line, c, cell, message("grid.over-warning-level"),
                          {"level", number_text(ctx.warning_level)});
  }
  return sum;
}

// A date is needed on a line that shows hours or whose date is partly filled in.
void check_date_of_service(CheckContext& ctx, const GridLine& line, bool has_hours) {
  // The most common line of all, an empty one, needs no date.
  if (!has_hours && line.month.empty() && line.day.empty() && line.year.empty()) return;
  DatePartClasses c = classify_date_parts(line.month, line.day, line.year);
  if (!has_hours && c.sum() == all_parts_blank) return;
  if (c.month != part_valid) append_line_message(ctx, line, message("grid.date-month"), date_fields(line));
  if (c.day != part_valid) append_line_message(ctx, line, message("grid.date-day"), date_fields(line));
  if (c.year != part_valid) append_line_message(ctx, line, message("grid.date-year"), date_fields(line));
}

void check_waiting_time(CheckContext& ctx, const GridLine& line, const ShortCells& short_cells) {
  int wait_field = line.cell_field(field::grid_wait_column);
  std::string_view wait_text = ctx.form.field(wait_field);
  if (wait_text.empty()) return;  // no wait
  constexpr int column = field::grid_wait_column;
  Fixed wait = short_cells.has(column) ? short_cells.value(column) : text_to_fixed(wait_text);
  if (wait <= wait_limit) return;
  append_line_message(ctx, line, message("grid.wait-over-1"), {wait_field}, {"wait", number_text(wait)});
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
    append_line_message(ctx, line, message("grid.total-a-b-over-24"), total_fields(line),
                        {"A+B", number_text(totals)});
    serious = true;
  }
  if (grid_sum > day_hours) {
    append_line_message(ctx, line, message("grid.sum-over-24"), all_cell_fields(line),
                        {"grid sum", number_text(grid_sum)});
    serious = true;
  }
  if (line_sum - 2 * totals != Fixed{})
    append_line_message(ctx, line, message("grid.sum-not-equal"), all_cell_fields(line),
                        {"grid sum", number_text(grid_sum)}, {"A+B", number_text(totals)},
                        {"line digits", std::to_string(line.number)});
  // A day over 24 hours is reported once, without the warnings on top.
  if (serious) return;
  if (totals > ctx.warning_level)
    append_line_message(ctx, line, message("grid.total-a-b-over-warning-level"), total_fields(line),
                        {"A+B", number_text(totals)}, {"level", number_text(ctx.warning_level)});
  if (grid_sum > ctx.warning_level)
    append_line_message(ctx, line, message("grid.sum-over-warning-level"), all_cell_fields(line),
                        {"grid sum", number_text(grid_sum)}, {"level", number_text(ctx.warning_level)});
}

}  // namespace

std::span<const MessageEntry> service_grid_messages() { return messages; }

void check_service_grid(CheckContext& ctx) {
  GridLayout layout = layout_for(ctx.form_kind);
  GridLine line{};
  for (int l = 1; l <= layout.lines; ++l) {
    line.number = l;
    line.base = layout.first_field + field::grid_line_width * (l - 1);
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
