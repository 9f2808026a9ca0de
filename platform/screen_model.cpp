#include "platform/screen_model.h"

#include "platform/failure.h"

void ScreenModel::clear_screen() {
  for (Cell& c : cells_) c = Cell{' ', colours_.foreground, colours_.background};
  row_ = 1;
  col_ = 1;
  ++changes_;
}

void ScreenModel::move_cursor(int row, int col) {
  if (row < 1 || row > screen_rows || col < 1 || col > screen_cols)
    throw Failure{failure_code::illegal_function_call};
  row_ = row;
  col_ = col;
}

void ScreenModel::set_colours(TextColours colours) {
  if (colours.foreground > 31 || colours.background > 7) throw Failure{failure_code::illegal_function_call};
  colours_ = colours;
}

void ScreenModel::set_foreground(std::uint8_t foreground) {
  set_colours({foreground, colours_.background});
}

void ScreenModel::write_text(std::string_view text) {
  for (char c : text) put(static_cast<std::uint8_t>(c));
}

void ScreenModel::end_line() { next_row(); }

void ScreenModel::write_spaces(int n) {
  for (int i = 0; i < n; ++i) put(' ');
}

void ScreenModel::put(std::uint8_t ch) {
  Cell& c = cells_[(row_ - 1) * screen_cols + (col_ - 1)];
  c = Cell{ch, colours_.foreground, colours_.background};
  ++changes_;
  if (col_ < screen_cols)
    ++col_;
  else
    next_row();
}

void ScreenModel::next_row() {
  col_ = 1;
  if (row_ < screen_rows)
    ++row_;
  else
    scroll_up();
}

void ScreenModel::scroll_up() {
  for (int i = 0; i < (screen_rows - 1) * screen_cols; ++i) cells_[i] = cells_[i + screen_cols];
  for (int i = (screen_rows - 1) * screen_cols; i < screen_rows * screen_cols; ++i)
    cells_[i] = Cell{' ', colours_.foreground, colours_.background};
  ++changes_;
}
