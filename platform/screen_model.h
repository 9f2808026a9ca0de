#ifndef PLATFORM_SCREEN_MODEL_H
#define PLATFORM_SCREEN_MODEL_H
// The 80x25 text screen: a code page 437 byte and colours per cell, the cursor and the
// current colours. Rows and columns count from 1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/text_colours.h"

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = ordinary_text.foreground;  // 0..31; 16 added means blinking
  std::uint8_t bg = ordinary_text.background;  // 0..7
  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  // Blanks the screen in the current colours; cursor to row 1, column 1.
  void clear_screen();
  // Moves the cursor; rows outside 1..25 or columns outside 1..80 raise code 5.
  void move_cursor(int row, int col);
  // Sets the colours of what is written next; a foreground above 31 or a background above 7
  // raises code 5.
  void set_colours(TextColours colours);
  // Sets the foreground alone (0..31, as a TextColours holds it), keeping the background.
  void set_foreground(std::uint8_t foreground);
  // Writes bytes at the cursor; after column 80 the cursor moves to the next row by itself.
  void write_text(std::string_view text);
  // Cursor to column 1 of the next row, scrolling the screen up on row 25.
  void end_line();
  // Writes n spaces in the current colours.
  void write_spaces(int n);

  const Cell& cell(int row, int col) const { return cells_[(row - 1) * screen_cols + (col - 1)]; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  int foreground() const { return colours_.foreground; }
  int background() const { return colours_.background; }
  // Grows with every write to a cell, changed or not, so that a test can tell a redraw from none.
  std::uint64_t changes() const { return changes_; }

 private:
  void put(std::uint8_t ch);
  void next_row();
  void scroll_up();

  std::array<Cell, screen_rows * screen_cols> cells_{};
  int row_ = 1;
  int col_ = 1;
  TextColours colours_ = ordinary_text;
  std::uint64_t changes_ = 0;
};

#endif
