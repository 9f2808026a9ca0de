#include "shell/error_trap.h"

#include "formdata/fixed_point.h"
#include "formdata/text.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/shell_state.h"

namespace {

struct ErrorText {
  int code;
  std::string_view text;
};

// What the error screen writes behind a code, aligned as it shows them.
constexpr ErrorText error_texts[] = {
    {failure_code::out_of_data, ":             OUT OF DATA"},
    {failure_code::illegal_function_call, ":   ILLEGAL FUNCTION CALL"},
    {failure_code::out_of_memory, ":         OUT OF MEMORY"},
    {failure_code::subscript_out_of_range, ":     SUBSCRIPT OUT OF RANGE"},
    {failure_code::divide_by_zero, ":      DIVIDE BY ZERO"},
    {failure_code::device_timeout, ":        DEVICE TIMEOUT"},
    {failure_code::device_fault, ":        DEVICE FAULT"},
    {failure_code::out_of_paper, ":            OUT OF PAPER"},
    {failure_code::bad_file_number, ":        BAD FILE NUMBER"},
    {failure_code::file_not_found, ":        FILE NOT FOUND"},
    {failure_code::device_io_error, ":        DEVICE I/O ERROR"},
    {failure_code::disk_full, ":         DISK FULL"},
    {failure_code::bad_file_name, ":         BAD FILE NAME"},
    {failure_code::too_many_files, ":        TOO MANY FILES"},
    {failure_code::device_unavailable, ":     DEVICE UNAVAILABLE"},
    {failure_code::permission_denied, ":  PERMISSION DENIED, WRITE PROTECTED"},
    {failure_code::device_not_ready, ":  DEVICE NOT READY OR INCORRECT"},
    {failure_code::medium_error, ":  DEVICE NOT READY OR INCORRECT"},
    {failure_code::path_file_access_error, ":  PATH/FILE ACCESS ERROR"},
    {failure_code::path_not_found, ":     PATH NOT FOUND"},
};
// Any other code: the unlisted one, and those that have no text (overflow, a full list).
constexpr std::string_view unknown_error_text = ":            UNKNOWN ERROR";


[[noreturn]] void internal_error_end(Platform& io) {
  io.write_text("BXQ FORM INTERNAL ERROR, NOTIFY SUPPORT, PRESS ANY KEY");
  io.end_line();
  io.wait_key();
  end_program();
}

}  // namespace

void end_program() { throw ProgramEnd{}; }

bool is_message_list_overflow(const ShellState& state, int code) {
  return code == failure_code::message_list_full && state.messages.next_line > state.message_capacity;
}

std::string_view error_text(int code) {
  for (const ErrorText& e : error_texts)
    if (e.code == code) return e.text;
  return unknown_error_text;
}

void error_trap(ShellState& state, Platform& io, int code) {
  if (is_message_list_overflow(state, code)) return;

  io.set_colours(7, 0);
  if (state.stage == Stage::print1 || state.stage == Stage::print2)
    state.reported_name = state.destination_label;
  else if (state.stage == Stage::input_px_sav)
    state.reported_name = form_file_name;
  else if (state.stage == Stage::read_data)
    state.reported_name = "COURT DATA READ STATEMENT";
  else if (state.stage == Stage::print_copy_display)
    state.reported_name = "DOS ACCESS";

  io.set_colours(7, 0);
  draw_frame(io);
  write_at(io, 8, 25, "DEVICE/FILE " + state.reported_name + " IS");
  io.set_colours(31, 0);
  io.write_text(" NOT READY.");
  io.set_colours(7, 0);
  write_at(io, 13, 24, "PLEASE CORRECT BEFORE CONTINUING.");
  io.end_line();
  write_at(io, 15, 19, "ERROR CODE IS " + number_text(std::int64_t{code}) + " " + std::string(error_text(code)));
  io.end_line();
  write_at(io, 21, 10, "Press <ESC> to return to BXQ FORM, any other key to continue.");
  io.end_line();
  error_tone(io, state.options);
  std::string key = io.wait_key();
  if (state.job_mark == Mark::set) io.clear_screen();
  state.header_mark = Mark::set;
  if (key == key::esc) end_program();

  if (state.stage == Stage::print1 || state.stage == Stage::input_px_sav ||
      state.stage == Stage::print_copy_display)
    return;
  if (state.stage == Stage::print2) {
    ask_print_resume(state, io);
    return;
  }
  internal_error_end(io);
}

void ask_print_resume(ShellState& state, Platform& io) {
  draw_frame(io);
  write_at(io, 11, 31, "DATA MAY BE CORRUPT");
  io.end_line();
  write_at(io, 13, 6, "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU");
  io.end_line();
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
  if (state.print_control == PrintControl::reprint && state.copy_flag != 1) {
    io.move_cursor(11, 31);
    io.write_spaces(19);
    io.end_line();
    io.move_cursor(13, 6);
    io.write_spaces(69);
    io.end_line();
    write_at(io, 13, 9, "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT");
    io.end_line();
    if (io.wait_key() == key::esc) state.print_control = PrintControl::abandon;
  }
}
