#include "review/viewer.h"

#include <algorithm>
#include <cassert>

#include "formdata/message_list.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/frame.h"

namespace {

// The window shows message lines on screen rows 4 to 20.
constexpr int window_lines = 17;
constexpr int window_top_row = 3;  // screen row of window line 0
constexpr int text_col = 6;
constexpr int text_width = 71;
constexpr int marker_col = 78;

constexpr char up_arrow = 24, down_arrow = 25, up_down_arrow = 18;

constexpr std::string_view key_down = {"\0P", 2}, key_up = {"\0H", 2}, key_page_down = {"\0Q", 2};
constexpr std::string_view key_page_up = {"\0I", 2}, key_end = {"\0O", 2}, key_home = {"\0G", 2};

// What the viewer shows: n is the line count raised to a full window.
struct View {
  int n;
  int top = 1;
  int last = window_lines;
  int direction = 0;  // 0 after a move towards the start, 1 towards the end
  int marker_row = 1;
  int last_top() const { return n - window_lines + 1; }
};

struct Marker {
  int row;
  char symbol;
};

// Where the marker stands for the view: its row in the window and its arrow.
Marker position_marker(const View& v) {
  if (v.n == window_lines) return v.direction == 0 ? Marker{1, down_arrow} : Marker{window_lines, up_arrow};
  // The first row i with i / 17 > top / (n - 16), compared exactly in whole numbers.
  int span = v.n - window_lines + 1;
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

void draw_marker(Platform& io, View& v) {
  Marker m = position_marker(v);
  io.set_colours(7, 0);
  write_at(io, window_top_row + v.marker_row, marker_col, " ");
  io.set_colours(0, 7);
  write_at(io, window_top_row + m.row, marker_col, std::string(1, m.symbol));
  io.set_colours(7, 0);
  v.marker_row = m.row;
}

void draw_window(Platform& io, const MessageList& list, View& v) {
  draw_marker(io, v);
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
  v.last = v.top + window_lines - 1;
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
  View v{std::max(line_count, window_lines)};
  for (;;) {
    draw_window(io, list, v);
    // A key the viewer does not know beeps and the next key is read without a redraw.
    for (;;) {
      std::string key = next_key(io);
      if (key == key_down) {
        v.direction = 1;
        if (v.last - 15 > v.last_top()) {
          beep(io, options);
          v.top = v.last_top();
        } else {
          v.top = v.last - 15;
        }
      } else if (key == key_up) {
        v.direction = 0;
        if (v.last - 17 < 1) {
          beep(io, options);
          v.top = 1;
        } else {
          v.top = v.last - 17;
        }
      } else if (key == key_page_down || key == key::enter) {
        v.direction = 1;
        if (v.last + 1 >= v.last_top()) {
          if (v.last + 1 > v.n) beep(io, options);
          v.top = v.last_top();
        } else {
          v.top = v.last + 1;
        }
      } else if (key == key_page_up) {
        v.direction = 0;
        if (v.last - 33 <= 0) {
          if (v.last - 33 <= -16) beep(io, options);
          v.top = 1;
        } else {
          v.top = v.last - 33;
        }
      } else if (key == key_end) {
        v.direction = 1;
        if (v.n <= v.last) beep(io, options);
        v.top = v.last_top();
      } else if (key == key_home) {
        v.direction = 0;
        if (v.last == window_lines) beep(io, options);
        v.top = 1;
      } else if (key == key::esc) {
        return;
      } else {
        beep(io, options);
        continue;
      }
      break;
    }
  }
}
