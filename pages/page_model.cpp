#include "pages/page_model.h"

#include <algorithm>

namespace {

constexpr std::uint8_t backspace = 8, tab = 9, line_feed = 10, form_feed = 12, carriage_return = 13, cancel = 24;
constexpr std::uint8_t blank = ' ', delete_byte = 127;
constexpr int tab_width = 8;
constexpr int past_last_column = columns_per_line + 1;

// Prints a character in a cell of a line: in an empty cell it stands alone, over another
// character it is struck over it once. A blank leaves the cell as it is.
void strike(PrintedLine& line, int column, std::uint8_t byte) {
  if (byte == blank) return;
  auto at = static_cast<std::size_t>(column - 1);
  if (line.cells.size() <= at) {
    // Past the line's end, the common case: the cell is new.
    line.cells.append(at - line.cells.size(), static_cast<char>(blank));
    line.cells += static_cast<char>(byte);
    return;
  }
  char& cell = line.cells[at];
  if (cell == static_cast<char>(blank)) {
    cell = static_cast<char>(byte);
    return;
  }
  if (cell == static_cast<char>(byte)) return;
  for (const auto& [c, b] : line.struck_over)
    if (c == column && b == byte) return;
  line.struck_over.emplace_back(column, byte);
}

}  // namespace

PageModel::PageModel(int lines_per_sheet) : lines_per_sheet_(std::max(1, lines_per_sheet)) { sheets_.emplace_back(); }

void PageModel::feed(std::string_view bytes) {
  for (char ch : bytes) {
    auto byte = static_cast<std::uint8_t>(ch);
    switch (byte) {
      case carriage_return:
        print_line();
        column_ = held_from_ = 1;
        break;
      case line_feed:
        print_line();
        next_line();
        break;
      case form_feed:
        print_line();
        next_sheet();
        column_ = held_from_ = 1;
        break;
      case backspace:
        column_ = std::max(1, column_ - 1);
        break;
      case tab:
        column_ = std::min(past_last_column, ((column_ - 1) / tab_width + 1) * tab_width + 1);
        break;
      case cancel:
        held_ = PrintedLine{};
        column_ = held_from_;
        break;
      default:
        if (byte >= blank && byte != delete_byte) print(byte);
        break;
    }
  }
}

void PageModel::print(std::uint8_t byte) {
  if (column_ > columns_per_line) {
    // The line is full: the rest goes on at the start of the next one.
    print_line();
    next_line();
    column_ = held_from_ = 1;
  }
  strike(held_, column_, byte);
  ++column_;
}

void PageModel::print_line() {
  held_from_ = column_;
  if (held_.cells.empty()) return;
  auto& lines = sheets_.back().lines;
  if (lines.size() < static_cast<std::size_t>(line_)) lines.resize(static_cast<std::size_t>(line_));
  PrintedLine& line = lines[static_cast<std::size_t>(line_ - 1)];
  if (line.cells.empty()) {
    // Nothing printed there yet: the line is what the printer held.
    line = std::move(held_);
    held_ = PrintedLine{};
    sheet_used_ = true;
    return;
  }
  for (std::size_t i = 0; i < held_.cells.size(); ++i)
    strike(line, static_cast<int>(i) + 1, static_cast<std::uint8_t>(held_.cells[i]));
  for (const auto& [column, byte] : held_.struck_over) strike(line, column, byte);
  held_ = PrintedLine{};
  sheet_used_ = true;
}

void PageModel::next_line() {
  if (++line_ > lines_per_sheet_) next_sheet();
}

void PageModel::next_sheet() {
  sheets_.emplace_back();
  sheet_used_ = false;
  line_ = 1;
}

std::vector<Sheet> PageModel::finish() {
  print_line();
  if (!sheet_used_) sheets_.pop_back();
  std::vector<Sheet> sheets = std::move(sheets_);
  *this = PageModel(lines_per_sheet_);
  return sheets;
}
