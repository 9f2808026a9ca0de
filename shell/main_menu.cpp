#include "shell/main_menu.h"

#include "datacheck/data_check.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/error_trap.h"
#include "screens/frame.h"
#include "screens/run_state.h"
#include "shell/alignment.h"
#include "shell/output_device_setting.h"

const char* const makers_notice_text = "BXQ FORM CHECK UTILITY, VERSION 1.0, FOR LINUX TERMINALS";

namespace {
constexpr const char* identification = "BXQ PROGRAM PACKAGE - ZOREV1 PROGRAM";
}

void start_up(RunState& state, Platform& io) {
  state.identification_line = identification;
  state.makers_notice = makers_notice_text;
  state.copying_to_file = false;
  state.menu_shown = false;
  io.clear_screen();
  try {
    state.stage = Stage::builtin_tables;
    fill_builtin_tables(state.tables);
    state.stage = Stage::none;
    state.device_name = default_device;
    state.options.clear();
    state.reported_name = "BEGIN";
    read_output_device_setting(io, state.device_name, state.options, state.destination_label);
    check_output_device(state.device_name, state.device_status);
  } catch (const Failure& f) {
    error_trap(state, io, f.code);
  }
}

void main_menu(RunState& state, Platform& io) {
  for (;;) {
    try {
      state.header_mark = HeaderMark::due;
      io.move_cursor(25, 1);
      io.write_spaces(80);
      io.move_cursor(25, 1);
      draw_frame(io);
      write_line_at(io, 13, 8, "PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM");
      if (!state.menu_shown) write_line_at(io, 21, 13, state.makers_notice);
      state.menu_shown = true;
      std::string key = io.wait_key();
      if (key == key::esc) {
        io.clear_screen();
        end_program();
      } else if (key == "C" || key == "c") {
        state.job_mark = JobMark::data_check;
        start_data_check(state, io);
      } else if (key == "A" || key == "a") {
        io.clear_screen();
        state.job_mark = JobMark::alignment;
        align_form(state, io);
      } else {
        beep(io, state.options);
      }
    } catch (const Failure& f) {
      // A failure no job owns: the trap reports it and ends the program.
      error_trap(state, io, f.code);
    }
  }
}

void run_program(RunState& state, Platform& io) {
  start_up(state, io);
  main_menu(state, io);
}
