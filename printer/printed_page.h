#ifndef PRINTER_PRINTED_PAGE_H
#define PRINTER_PRINTED_PAGE_H
// A page as a printer prints it: its size and the runs of text on it, each run the
// characters of one style on one line with one advance, so that each can be drawn whole.

#include <cstdint>
#include <string>
#include <vector>

// Lengths on the page are whole units of 1/10800 inch: every unit the printer languages
// count in (1/48, 1/60, 1/72, 1/120, 1/180, 1/216, 1/300, 1/360 inch and the decipoint,
// 1/720 inch) is a whole number of them, so no position is rounded.
constexpr std::int64_t units_per_inch = 10800;
constexpr std::int64_t units_per_point = units_per_inch / 72;

enum class Orientation : std::uint8_t {
  portrait,
  landscape,
  reverse_portrait,   // portrait turned half round
  reverse_landscape,  // landscape turned half round
};

// How the characters of a run are struck.
struct TextStyle {
  bool bold = false;           // ESC/P's emphasized print, PCL's bold stroke weight
  bool double_strike = false;  // ESC/P's double strike, which a sheet printer shows as bold
  bool italic = false;
  bool underline = false;      // a line under the characters and the spaces between them
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::int64_t x = 0;        // the left edge of the first character, from the page's left edge
  std::int64_t y = 0;        // the top of the characters' cells, from the page's top edge; the
                             // baseline lies three quarters of the height below it
  std::int64_t advance = 0;  // from one character to the next: the pitch, widened or condensed
  std::int64_t height = 0;   // the height of a character cell, the size of the font (a line of
                             // 6 to the inch, 12 points, for the 10 characters to the inch)
  TextStyle style;
  std::string text;          // code page 437 bytes, one a character; never empty
  bool operator==(const TextRun&) const = default;
};

struct PrintedPage {
  std::int64_t width = 0;   // as the text stands: a landscape page is wider than high
  std::int64_t height = 0;
  Orientation orientation = Orientation::portrait;
  // In the order they were printed: a later run may lie over an earlier one, as a character
  // struck over another does. A run may reach past the page's edges, where the printer
  // cannot print.
  std::vector<TextRun> runs;
  // Characters left out because the page already held the most a page takes.
  std::uint64_t characters_left_out = 0;
  bool operator==(const PrintedPage&) const = default;
};

#endif
