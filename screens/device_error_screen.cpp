#include "screens/device_error_screen.h"

#include "platform/platform.h"
#include "screens/frame.h"

void show_device_error(Platform& io, const std::string& options, const std::string& destination_label) {
  draw_frame(io);
  draw_box(io);
  io.move_cursor(4, 37);
  io.set_colours(blinking_heading);
  io.write_text("ERROR");
  io.end_line();
  io.set_colours(ordinary_text);
  write_at(io, 9, 7, "THE DEVICE/FILE (" + destination_label + ")");
  write_line_at(io, 10, 7, "SET IN THE ENVIROMENTAL VARIABLE `PXCNFG' FOR PAXTER'S PRINTED");
  write_at(io, 11, 7, "OUTPUT");
  io.set_colours(emphasis);
  io.write_text(" DOES NOT APPEAR TO BE A CHARACTER DEVICE TO WHICH PRINTING OF");
  io.set_foreground(ordinary_text.foreground);
  io.move_cursor(12, 7);
  io.set_foreground(emphasis.foreground);
  io.write_text("THE REQUESTED DATA/FUNCTION SHOULD BE ATTEMPTED.");
  io.set_colours(ordinary_text);
  io.write_text(" PRINTING THE");
  io.end_line();
  write_line_at(io, 13, 7, "REQUESTED DATA/FUNCTION TO A FILE IS PROVIDED BY OTHER SELECTIONS.");
  write_line_at(io, 14, 7, "THE CORRECT SYNTAX IS `SET PXCNFG = PRINT:[DEVICE]' WHERE DEVICE IS");
  write_line_at(io, 15, 7, "PRN, LPT1, LPT2, LPT3, AUX,  COM1, COM2, COM3, OR COM4 WITH NO COLON");
  write_line_at(io, 16, 7, "AFTER THE DEVICE NAME. SEE THE INSTALL TEXT FILE FOR OTHER OPTIONS.");
  io.set_foreground(ordinary_text.foreground);
  write_line_at(io, 21, 34, "Press any key.");
  error_tone(io, options);
  io.wait_key();
}
