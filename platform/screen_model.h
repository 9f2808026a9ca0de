#ifndef PLATFORM_SCREEN_MODEL_H
#define PLATFORM_SCREEN_MODEL_H
// The 80x25 text screen: a code page 437 byte and colours per cell, the cursor and the
// current colours. Rows and columns count from 1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0..31; 16 added means blinking
  std::uint8_t bg = 0;  // 0..7
  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  // Blanks the screen in the current colours; cursor to row 1, column 1.
  void clear_screen();
  // Moves the cursor; rows outside 1..25 or columns outside 1..80 raise code 5.
  void move_cursor(int row, int col);
  // Sets foreground (0..31) and background (0..7); other values raise code 5.
  void set_colours(int fg, int bg);
  // Sets the foreground alone, keeping the background.
  void set_foreground(int fg);
  // Writes bytes at the cursor; after column 80 the cursor moves to the next row by itself.
  void write_text(std::string_view text);
  // Cursor to column 1 of the next row, scrolling the screen up on row 25.
  void end_line();
  // Writes n spaces in the current colours.
  void write_spaces(int n);

  const Cell& cell(int row, int col) const { return cells_[(row - 1) * screen_cols + (col - 1)]; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  // Grows with every change of a cell, so a viewer can tell whether anything changed.
  std::uint64_t changes() const { return changes_; }

 private:
  void put(std::uint8_t ch);
  void next_row();
  void scroll_up();

  std::array<Cell, screen_rows * screen_cols> cells_{};
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  std::uint64_t changes_ = 0;
};

// The Unicode character (UTF-8) that shows code page 437 byte b, control range included.
std::string_view cp437_to_utf8(std::uint8_t b);
// Code point of code page 437 byte b.
char32_t cp437_code_point(std::uint8_t b);

// A text as a terminal may be sent it: the control characters (0 to 31 and 127) become their
// code page 437 glyphs; with `all_bytes` every byte from 128 does too, as the screen shows it;
// without it UTF-8 stands but for the C1 controls, which show as the glyphs of their bytes,
// as does every byte that is not UTF-8.
std::string terminal_safe_text(std::string_view bytes, bool all_bytes);
// The length of the well-formed UTF-8 sequence at the start of `bytes` (not empty), 0 when
// there is none: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8_sequence_length(std::string_view bytes);
// Whether a UTF-8 sequence is a control of the C1 range, U+0080 to U+009F.
bool is_c1_control(std::string_view sequence);

// The screen as 25 lines of 80 characters, UTF-8, joined by line feeds.
std::string to_text(const ScreenModel& screen);
// One row as 80 characters, UTF-8.
std::string row_text(const ScreenModel& screen, int row);
// The colours of one row, a character per cell: foregrounds as 0-9a-v (0..31), backgrounds 0-7.
std::string row_foregrounds(const ScreenModel& screen, int row);
std::string row_backgrounds(const ScreenModel& screen, int row);

#endif
