#include "review/viewer.h"

#include <cassert>
#include <optional>

#include "formdata/message_list.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "review/viewer_paging.h"
#include "screens/frame.h"

namespace {

// The window shows message lines on screen rows 4 to 20.
constexpr int window_top_row = 3;  // screen row of window line 0
constexpr int text_col = 6;
constexpr int text_width = 71;
constexpr int marker_col = 78;

constexpr char up_arrow = 24, down_arrow = 25, up_down_arrow = 18;

struct Marker {
  int row;  // 1 to window_lines within the window
  char symbol;
};

// Where the marker stands for the view: its row in the window and its arrow.
Marker position_marker(const View& v) {
  if (v.line_count == window_lines)
    return v.direction == Direction::towards_start ? Marker{1, down_arrow} : Marker{window_lines, up_arrow};
  // The first row i with i / window_lines > top / last_top, compared exactly in whole numbers.
  int span = v.last_top();
  int row = window_lines;
  for (int i = 1; i <= window_lines; ++i) {
    if (i * span > window_lines * v.top) {
      row = i;
      break;
    }
  }
  if (v.top == 1) row = 1;
  if (v.top == v.last_top()) row = window_lines;
  char symbol = up_down_arrow;
  if (row == 1 && v.top == 1) symbol = down_arrow;
  if (row == window_lines && v.top == v.last_top()) symbol = up_arrow;
  return {row, symbol};
}

// Erases the marker drawn last, at marker_row, and draws the view's; marker_row follows.
void draw_marker(Platform& io, const View& v, int& marker_row) {
  Marker m = position_marker(v);
  io.set_colours(ordinary_text);
  write_at(io, window_top_row + marker_row, marker_col, " ");
  io.set_colours(inverse_text);
  write_at(io, window_top_row + m.row, marker_col, std::string(1, m.symbol));
  io.set_colours(ordinary_text);
  marker_row = m.row;
}

void draw_window(Platform& io, const MessageList& list, const View& v, int& marker_row) {
  draw_marker(io, v, marker_row);
  io.move_cursor(21, 9);
  io.write_text("Press  ");
  io.write_text(std::string{up_arrow, down_arrow, ' '});
  io.write_text("Pgup/Pgdown Home/End or <ESC> to end error msg display.");
  io.end_line();
  for (int i = 1; i <= window_lines; ++i) {
    io.move_cursor(window_top_row + i, text_col);
    io.write_spaces(text_width);
    write_line_at(io, window_top_row + i, text_col, list.lines[static_cast<std::size_t>(v.top + i - 1)]);
  }
}

// Waits for a key by polling; an extended key comes as its two characters.
std::string next_key(Platform& io) {
  for (;;) {
    std::string key = io.poll_key();
    if (!key.empty()) return key;
  }
}

}  // namespace

void show_messages(Platform& io, const MessageList& list, int line_count, const std::string& options) {
  assert(line_count <= message_capacity);
  draw_frame(io);
  View view = first_view(line_count);
  int marker_row = 1;
  for (;;) {
    draw_window(io, list, view, marker_row);
    // A key that does not move the window beeps, and the next key is read without a redraw.
    for (;;) {
      std::string key = next_key(io);
      if (key == key::esc) return;
      std::optional<PageTurn> turn = turn_page(view, key);
      if (!turn) {
        beep(io, options);
        continue;
      }
      if (turn->beep) beep(io, options);
      view = turn->view;
      break;
    }
  }
}
