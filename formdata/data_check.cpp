#include "formdata/data_check.h"

#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/shell_state.h"

namespace {
constexpr int standard_beep_wait_ticks = 8;
}

void start_data_check(ShellState& state, Platform& io) {
  draw_frame(io);
  io.move_cursor(7, 36);
  io.set_colours(15, 0);
  io.write_text("WARNING");
  io.set_colours(7, 0);
  write_at(io, 13, 16, "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK");
  write_at(io, 14, 27, "OR RESULT MAY BE INACCURATE.");
  write_at(io, 21, 12, "Press <ESC> to end data check, any other key to continue.");
  if (state.options != "NOBEEP") {
    io.standard_beep();
    io.wait_ticks(standard_beep_wait_ticks);
  }
  if (io.wait_key() == "\x1b") return;
  // The warning-level prompt, the load and the rule groups follow here.
}
