#include "datacheck/end_of_check.h"

#include <cstdint>

#include "formdata/fixed_point.h"
#include "formdata/message_list.h"
#include "platform/platform.h"
#include "review/review_menu.h"
#include "review/viewer.h"
#include "screens/frame.h"
#include "screens/run_state.h"

void show_overflow_screen(Platform& io, int capacity) {
  draw_frame(io);
  io.set_colours(ordinary_text);
  // A number on the screen by itself has a trailing space as well.
  write_line_at(io, 10, 7, "THE NUMBER OF LINES OF ERROR MESSAGES FOUND IN YOUR FORM EXCEED" +
                               number_text(std::int64_t{capacity}) + " ");
  write_line_at(io, 12, 16, "ERROR CHECKING MAY NOT HAVE BEEN COMPLETED. AFTER");
  write_line_at(io, 14, 8, "VIEWING/PRINTING/SAVING THE MESSAGES, PLEASE RETURN TO BXQ FORM AND");
  write_line_at(io, 16, 20, "CORRECT THE ERRORS. THEN CHECK YOUR FORM AGAIN");
  write_line_at(io, 21, 27, "Press any key to continue.");
}

void normal_end(RunState& state, Platform& io) {
  int line_count = last_line_to_show(state.messages);
  show_messages(io, state.messages, line_count, state.options);
  review_menu(state, io, line_count);
}

void overflow_end(RunState& state, Platform& io) {
  show_overflow_screen(io, state.message_capacity);
  // All lines of the full list, the last one included.
  int line_count = state.message_capacity;
  beep(io, state.options);
  io.wait_key();  // any key goes on; Esc does not leave the program here
  review_menu(state, io, line_count);
}
