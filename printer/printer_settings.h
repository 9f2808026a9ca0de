#ifndef PRINTER_PRINTER_SETTINGS_H
#define PRINTER_PRINTER_SETTINGS_H
// What the printer is set to before a stream comes: its paper, where a line printer's text
// lies on it, and the switches that a stream cannot tell.

#include <cstdint>

#include "printer/command_reader.h"
#include "printer/printer_language.h"

// The paper, and where the lines of a line printer of 10 characters and 6 lines to the inch
// lie on it; in units of 1/10800 inch from the sheet's top left corner. ESC/P and plain text
// print there; PCL lays its pages out on the paper as a laser printer does.
struct SheetLayout {
  std::int64_t width = 0;   // the paper, upright
  std::int64_t height = 0;
  std::int64_t left = 0;    // the left edge of column 1
  std::int64_t top = 0;     // the top of line 1
  int lines_per_sheet = 1;  // lines of 1/6 inch from line 1 that the sheet holds
};

// Whether a line feed also returns the carriage to the left margin, as a printer does with
// its automatic carriage return switched on.
enum class AutoReturn : std::uint8_t {
  from_stream,  // on when no carriage return comes before the stream's first line feed
  on,
  off,
};

struct PrinterSettings {
  PrinterLanguage language = PrinterLanguage::automatic;
  EscpPrinter escp_printer = EscpPrinter::fx;  // FX counts ESC 3 and ESC J in 1/216 inch, LQ in 1/180
  AutoReturn auto_return = AutoReturn::from_stream;
};

#endif
