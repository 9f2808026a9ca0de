#include "review/review_menu.h"

#include <utility>

#include "formdata/text.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "review/file_name_entry.h"
#include "review/viewer.h"
#include "review/write_messages.h"
#include "screens/device_error_screen.h"
#include "screens/error_trap.h"
#include "screens/frame.h"
#include "screens/run_state.h"

namespace {

void draw_menu(Platform& io) {
  draw_frame(io);
  constexpr int col = 17;
  write_line_at(io, 7, col, "                     Press  ");
  write_line_at(io, 10, col, "      P TO PRINT ERROR MESSAGES TO PRINTER ");
  write_line_at(io, 12, col, "      C TO COPY ERROR MESSAGES TO A FILE ");
  write_line_at(io, 14, col, "      M TO DISPLAY ERROR MESSAGES ON SCREEN");
  write_line_at(io, 16, col, "      D FOR DOS ACCESS");
  write_line_at(io, 18, col, "      <ESC> TO END DATA CHECKING");
}

// Key P: the paper prompt, then the list to the configured device; or, when the device
// name is not a device, the device error screen and nothing opened.
void print_messages(RunState& state, Platform& io, int line_count) {
  if (state.device_status == DeviceStatus::bad) {
    show_device_error(io, state.options, state.destination_label);
    return;
  }
  for (int row : {7, 8, 10, 12, 14, 16, 18}) clear_frame_row(io, row);
  write_at(io, 13, 9, "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT");
  if (io.wait_key() == key::esc) return;
  write_messages(state, io, line_count, state.device_name);
}

// Key C: a file name, then the list to that file. While it is written, the destination
// label is the file's name, so that an error screen names the file.
void copy_messages(RunState& state, Platform& io, int line_count) {
  io.set_colours(ordinary_text);
  std::string name;
  CancelMark cancel_mark;
  enter_file_name(io, name, state.options, cancel_mark);
  if (cancel_mark == CancelMark::cancelled) return;
  std::swap(state.destination_label, name);
  state.copying_to_file = true;
  write_messages(state, io, line_count, state.destination_label);
  state.copying_to_file = false;
  std::swap(state.destination_label, name);
}

// Key D: an interactive command shell on a cleared screen.
void open_shell(Platform& io) {
  io.clear_screen();
  write_line_at(io, 1, 1, "Type EXIT to return to BXQ FORM");
  io.run_shell();
}

}  // namespace

void review_menu(RunState& state, Platform& io, int line_count) {
  for (;;) {
    try {
      draw_menu(io);
      for (;;) {
        state.stage = Stage::review;
        std::string key = to_upper_cp437(io.wait_key());
        if (key == "P") {
          print_messages(state, io, line_count);
        } else if (key == "C") {
          copy_messages(state, io, line_count);
        } else if (key == "M") {
          show_messages(io, state.messages, line_count, state.options);
        } else if (key == "D") {
          open_shell(io);
        } else if (key == key::esc) {
          return;
        } else {
          // Wrong keys are read again without a redraw.
          beep(io, state.options);
          continue;
        }
        break;
      }
    } catch (const Failure& f) {
      error_trap(state, io, f.code);
    }
  }
}
