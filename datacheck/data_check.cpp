#include "datacheck/data_check.h"

#include <cassert>

#include "datacheck/end_of_check.h"
#include "datacheck/warning_level_prompt.h"
#include "formdata/form_data.h"
#include "formdata/message_list.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "rules/check_context.h"
#include "rules/rule_sequence.h"
#include "screens/error_trap.h"
#include "screens/frame.h"
#include "screens/run_state.h"

const char* const data_check_identification = "BXQ PROGRAM PACKAGE - REREZ2 PROGRAM";
const char* const data_check_notice = "BXQ FORM DATA CHECK, VERSION 1.0, FOR LINUX TERMINALS";
const char* const continuation_form_note = "NOTE, THIS IS A CONTINUATION FORM";

namespace {

constexpr int standard_beep_wait_ticks = 8;

// The warning that the form's arithmetic should come first; false when the user leaves with Esc.
bool show_math_warning(RunState& state, Platform& io) {
  draw_frame(io);
  io.move_cursor(7, 36);
  io.set_colours(emphasis);
  io.write_text("WARNING");
  io.set_colours(ordinary_text);
  write_at(io, 13, 16, "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK");
  write_at(io, 14, 27, "OR RESULT MAY BE INACCURATE.");
  write_at(io, 21, 12, "Press <ESC> to end data check, any other key to continue.");
  if (state.options != nobeep_option) {
    io.standard_beep();
    io.wait_ticks(standard_beep_wait_ticks);
  }
  // The NUL of a function key goes on like any key; the prompt reads its scan code.
  return io.wait_key() != key::esc;
}

// Reads the saved form into the form data; returns the number of lines read. A failure goes
// to the error trap, and when the user goes on the check takes the lines read so far.
int load_saved_form(RunState& state, Platform& io) {
  io.channels.close(form_channel);
  state.stage = Stage::form_read;
  int lines = 0;
  try {
    load_form_data(io.channels, state.form, form_file_name, form_channel, lines);
  } catch (const Failure& f) {
    error_trap(state, io, f.code);
  }
  io.channels.close(form_channel);
  state.stage = Stage::rule_checks;
  return lines;
}

}  // namespace

void show_checking_screen(Platform& io, std::string_view note) {
  draw_frame(io);
  io.set_colours(blinking_heading);
  write_at(io, 13, 33, "CHECKING DATA");
  io.set_colours(ordinary_text);
  write_at(io, 15, 33, " PLEASE WAIT");
  if (!note.empty()) write_line_at(io, 17, 24, note);
  io.show_screen();  // it stays up while the form is read and checked, which may take a while
}

void start_data_check(RunState& state, Platform& io) {
  if (!show_math_warning(state, io)) return;
  Fixed warning_level = ask_warning_level(io, state.options);

  state.identification_line = data_check_identification;
  state.makers_notice = data_check_notice;
  show_checking_screen(io);
  int lines = load_saved_form(state, io);
  start_message_list(state.messages);

  CheckContext ctx{.form = state.form,
                   .messages = state.messages,
                   .tables = state.tables,
                   .form_kind = form_kind_for(lines),
                   .warning_level = warning_level,
                   .today = io.today()};
  bool overflowed = false;
  try {
    if (ctx.form_kind == FormKind::main_form) {
      run_main_form_rules(ctx);
    } else {
      show_checking_screen(io, continuation_form_note);
      run_continuation_form_rules(ctx);
    }
  } catch (const Failure& f) {
    // The trap comes back only for a full message list; anything else ends the program.
    error_trap(state, io, f.code);
    assert(is_message_list_overflow(state, f.code));
    overflowed = true;
  }
  if (overflowed)
    overflow_end(state, io);
  else
    normal_end(state, io);
}
