#include "shell/alignment.h"

#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/device_error_screen.h"
#include "screens/error_trap.h"
#include "screens/run_state.h"

namespace {

constexpr char can = 24;
constexpr char backspace = 8;
constexpr char arrow_up = 24, arrow_down = 25;
constexpr char box_top_left = '\xDA', box_top_right = '\xBF', box_horizontal = '\xC4', box_vertical = '\xB3';

void picture_line(Platform& io, const std::string& text) {
  io.write_text(text);
  io.end_line();
}

void write_picture(Platform& io) {
  const std::string v(1, box_vertical);
  picture_line(io, "    " + std::string(1, arrow_down) + std::string(71, ' ') + std::string(1, arrow_down));
  picture_line(io, "   " + std::string(1, box_top_left) + std::string(73, box_horizontal) + box_top_right);
  picture_line(io, "   " + v + "X" + arrow_up + "   THE X's SHOULD BE LINED UP INSIDE THE TOP CORNERS OF THE BXQ's    " +
                       arrow_up + "X" + v);
  picture_line(io, "   " + v + "        BORDER WITH THEIR TOP EDGES JUST TOUCHING THE TOP BORDER         " + v);
  picture_line(io, "   " + v + "    AND THE LEFT EDGE OF THE LEFT X NEARLY TOUCHING THE LEFT BORDER.     " + v);
  picture_line(io, "   " + v + "             REPEAT ALIGNMENT UNTIL THE FORM IS CORRECTLY                " + v);
  picture_line(io, "   " + v + "                    POSITIONED IN YOUR PRINTER.                          " + v);
  picture_line(io, "");
  picture_line(io, "       If correct, press <ESC> key to end alignment procedure, otherwise");
  picture_line(io, "            after adjusting the form in the printer, press any key.");
}

}  // namespace

void align_form(RunState& state, Platform& io) {
  if (state.device_status == DeviceStatus::bad) {
    show_device_error(io, state.options, state.destination_label);
    return;
  }
  for (;;) {
    io.set_colours(ordinary_text);
    if (state.header_mark == HeaderMark::due)
      picture_line(io, "         TWO X's WILL NOW BE PRINTED ON YOUR PRINTER AS ALIGNMENT MARKS");
    state.header_mark = HeaderMark::written;
    write_picture(io);
    if (io.wait_key() == key::esc) return;
    print_alignment_marks(state, io);
  }
}

void print_alignment_marks(RunState& state, Platform& io) {
  state.stage = Stage::alignment_marks;
  bool sent = false;
  try {
    io.channels.close(output_channel);
    io.channels.open_output(state.device_name, output_channel);
    io.set_foreground(waiting_note.foreground);
    io.write_spaces(30);
    io.write_text("WAITING TO PRINT " + state.device_name);
    io.set_colours(ordinary_text);
    io.channels.write_bytes(output_channel, std::string(1, can));
    // Blanks up to the 80th byte since the open, the CAN included, then the second mark.
    io.channels.write_bytes(output_channel, "X" + std::string(78, ' ') + "X" + std::string(80, backspace));
    sent = true;
  } catch (const Failure& f) {
    error_trap(state, io, f.code);
  }
  // The waiting text stays while a print job is taken and printed.
  try {
    io.channels.close(output_channel);
    if (sent) {
      io.move_cursor(io.screen.cursor_row(), 1);
      io.set_foreground(ordinary_text.foreground);
      io.write_spaces(80);
      io.end_line();
    }
  } catch (const Failure& f) {
    error_trap(state, io, f.code);
    // The try that failed is given up, a print job cancelled: the next key sends a new one.
    io.channels.cancel(output_channel);
  }
  state.stage = Stage::none;
}
