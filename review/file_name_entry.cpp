#include "review/file_name_entry.h"

#include <algorithm>
#include <string_view>

#include "formdata/text.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/frame.h"

namespace {

constexpr std::size_t name_capacity = 69;
constexpr int field_row = 14, field_col = 6;
// Characters valid in a DOS path, besides the one full stop.
constexpr std::string_view path_characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890(){}@#$%^&!-_'/~\\:";

constexpr std::string_view full_stop = ".";

void draw_field(Platform& io, const std::string& name) {
  io.set_colours(inverse_text);
  io.move_cursor(field_row, field_col);
  io.write_spaces(static_cast<int>(name_capacity));
  write_at(io, field_row, field_col, name);
}

void accept(Platform& io, std::string& name, std::size_t& count, std::string_view key) {
  name = right_trim(name);
  name += key;
  if (name.size() > name_capacity) name.erase(0, name.size() - name_capacity);
  count = std::min(count + 1, name_capacity);
  draw_field(io, name);
}

}  // namespace

void enter_file_name(Platform& io, std::string& name, const std::string& options, CancelMark& cancel_mark) {
  cancel_mark = CancelMark::entered;
  draw_frame(io);
  write_line_at(io, 8, 16, "ENTER THE FILENAME TO SAVE THE ERROR MESSAGES TO");
  write_line_at(io, 9, 28, "(DRIVE AND PATH OPTIONAL)");
  write_line_at(io, 20, 9, " Type A-Z, 0-9, ( ) { } @ # $ % ^ & ! - _ ' / ~ : or \\ to enter");
  write_line_at(io, 21, 7, "the filename, <ENTER> when finished, <ESC> to return to option menu.");

  name.clear();
  std::size_t count = 0;
  io.set_colours(inverse_text);
  io.move_cursor(field_row, field_col);
  io.write_spaces(static_cast<int>(name_capacity));
  io.move_cursor(field_row, field_col);
  for (;;) {
    std::string key = to_upper_cp437(io.poll_key());
    if (key == key::enter) break;
    if (key == key::esc) {
      name.clear();
      cancel_mark = CancelMark::cancelled;
      break;
    }
    if (key == key::backspace) {
      if (count > 0) --count;
      name.resize(std::min(count, name.size()));
      draw_field(io, name);
    } else if (key.size() == 1 && path_characters.find(key[0]) != std::string_view::npos) {
      accept(io, name, count, key);
    } else if (key == full_stop && name.find('.') == std::string::npos) {
      accept(io, name, count, key);
    } else if (!key.empty()) {
      // An empty poll found no key; everything else here is refused.
      beep(io, options);
    }
  }
  io.set_colours(ordinary_text);
}
