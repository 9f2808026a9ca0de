#include "screens/error_trap.h"

#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/frame.h"
#include "screens/run_state.h"

namespace {

[[noreturn]] void internal_error_end(Platform& io) {
  io.write_text("BXQ FORM INTERNAL ERROR, NOTIFY SUPPORT, PRESS ANY KEY");
  io.end_line();
  io.wait_key();
  end_program();
}

}  // namespace

void end_program() { throw ProgramEnd{}; }

bool is_message_list_overflow(const RunState& state, int code) {
  return code == failure_code::message_list_full && state.messages.full();
}

void error_trap(RunState& state, Platform& io, int code, const std::function<void()>& start_over) {
  if (is_message_list_overflow(state, code)) return;

  io.set_colours(ordinary_text);
  if (state.stage == Stage::alignment_marks || state.stage == Stage::message_output)
    state.reported_name = state.destination_label;
  else if (state.stage == Stage::form_read)
    state.reported_name = form_file_name;
  else if (state.stage == Stage::builtin_tables)
    state.reported_name = "COURT DATA READ STATEMENT";
  else if (state.stage == Stage::review)
    state.reported_name = "DOS ACCESS";

  io.set_colours(ordinary_text);
  draw_frame(io);
  write_at(io, 8, 25, "DEVICE/FILE " + state.reported_name + " IS");
  io.set_colours(blinking_heading);
  io.write_text(" NOT READY.");
  io.set_colours(ordinary_text);
  write_line_at(io, 13, 24, "PLEASE CORRECT BEFORE CONTINUING.");
  write_line_at(io, 15, 19, "ERROR CODE IS " + number_text(std::int64_t{code}) + " " + std::string(error_text(code)));
  write_line_at(io, 21, 10, "Press <ESC> to return to BXQ FORM, any other key to continue.");
  error_tone(io, state.options);
  std::string key = io.wait_key();
  if (state.job_mark == JobMark::alignment) io.clear_screen();
  state.header_mark = HeaderMark::due;
  if (key == key::esc) end_program();

  if (state.stage == Stage::alignment_marks || state.stage == Stage::form_read ||
      state.stage == Stage::review)
    return;
  if (state.stage == Stage::message_output) {
    ask_print_resume(state, io, start_over);
    return;
  }
  internal_error_end(io);
}

void ask_print_resume(RunState& state, Platform& io, const std::function<void()>& start_over) {
  draw_frame(io);
  write_line_at(io, 11, 31, "DATA MAY BE CORRUPT");
  write_line_at(io, 13, 6, "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU");
  for (;;) {
    std::string key = to_upper_cp437(io.wait_key());
    if (key == "C") {
      state.print_control = PrintControl::resume;
      break;
    }
    if (key == "S") {
      state.print_control = PrintControl::reprint;
      break;
    }
    if (key == key::esc) {
      state.print_control = PrintControl::abandon;
      break;
    }
    beep(io, state.options);
  }
  if (state.print_control == PrintControl::reprint && start_over) start_over();
  if (state.print_control == PrintControl::reprint && !state.copying_to_file) {
    io.move_cursor(11, 31);
    io.write_spaces(19);
    io.end_line();
    io.move_cursor(13, 6);
    io.write_spaces(69);
    io.end_line();
    write_line_at(io, 13, 9, "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT");
    if (io.wait_key() == key::esc) state.print_control = PrintControl::abandon;
  }
}
