#include "review/write_messages.h"

#include <cassert>

#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "screens/error_trap.h"
#include "screens/run_state.h"

namespace {

constexpr int status_row = 18, status_col = 25, status_width = 45;

void show_status(Platform& io, const std::string& destination) {
  io.set_colours(ordinary_text);
  io.set_colours(waiting_note);
  io.move_cursor(status_row, status_col);
  io.write_text("WAITING TO PRINT/COPY TO " + destination);
  io.set_colours(ordinary_text);
}

void erase_status(Platform& io) {
  io.set_colours(ordinary_text);
  io.move_cursor(status_row, status_col);
  io.write_spaces(status_width);
}

// Closes whatever channel 1 held and opens the destination on it. False when the open
// failed; the trap has then set the print-control flag.
bool open_destination(RunState& state, Platform& io, const std::string& destination) {
  try {
    io.channels.close(output_channel);
    io.channels.open_output(destination, output_channel);
    return true;
  } catch (const Failure& f) {
    error_trap(state, io, f.code);
    return false;
  }
}

// The per-line loop. A failed line is written again when the trap answers resume; any other
// answer ends the loop.
void write_lines(RunState& state, Platform& io, int line_count, const std::string& destination) {
  for (int i = 1; i <= line_count && state.print_control == PrintControl::resume;) {
    try {
      show_status(io, destination);
      io.channels.write_bytes(output_channel, state.messages.lines[static_cast<std::size_t>(i)]);
      io.channels.write_line_end(output_channel);
      ++i;
    } catch (const Failure& f) {
      error_trap(state, io, f.code);
    }
  }
}

// The empty line between two attempts. False when the user abandoned the output instead.
bool write_separating_line(RunState& state, Platform& io) {
  for (;;) {
    try {
      io.channels.write_line_end(output_channel);
      return true;
    } catch (const Failure& f) {
      error_trap(state, io, f.code);
      if (state.print_control == PrintControl::abandon) return false;
    }
  }
}

// Closes channel 1, completing the output; the status line stays while a print job is taken
// and printed. False when closing failed and the trap has set the print-control flag. A print
// job that failed once the print system had it is still on the channel: resume waits on for
// that job, and any other answer cancels it; a start over does so at once, before the paper
// is adjusted.
bool close_destination(RunState& state, Platform& io, const std::string& destination) {
  for (;;) {
    try {
      io.channels.close(output_channel);
      erase_status(io);
      return true;
    } catch (const Failure& f) {
      error_trap(state, io, f.code, [&] { io.channels.cancel(output_channel); });
      if (state.print_control == PrintControl::resume && io.channels.is_open(output_channel)) {
        show_status(io, destination);
        continue;
      }
      io.channels.cancel(output_channel);
      return false;
    }
  }
}

}  // namespace

void write_messages(RunState& state, Platform& io, int line_count, const std::string& destination) {
  assert(line_count <= message_capacity);
  for (;;) {
    state.print_control = PrintControl::resume;
    state.stage = Stage::message_output;
    io.set_colours(ordinary_text);
    if (open_destination(state, io, destination)) {
      write_lines(state, io, line_count, destination);
      if (state.print_control == PrintControl::reprint) {
        erase_status(io);
        if (write_separating_line(state, io)) continue;
      }
    } else if (state.print_control != PrintControl::abandon) {
      // Nothing is open to resume on: both C and S try the open again.
      continue;
    }
    // A failed close leaves the output incomplete; unless abandoned it is written again.
    if (!close_destination(state, io, destination) && state.print_control != PrintControl::abandon) continue;
    break;
  }
  state.stage = Stage::none;
}
