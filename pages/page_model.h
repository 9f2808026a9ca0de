#ifndef PAGES_PAGE_MODEL_H
#define PAGES_PAGE_MODEL_H
// What a line printer of 10 characters and 6 lines to the inch prints of the bytes it is
// sent: bytes in, the characters of each cell of each sheet out. A printable byte is its code
// page 437 character in the next cell; CR goes to column 1, LF down a line, FF to a new sheet,
// BS back one cell (what is printed then is printed over it), HT to the next tab stop of
// eight, and CAN drops what the printer holds of the current line. A character past the 80th
// column goes to the start of the next line, and a line past the sheet's last to the next
// sheet, as a printer skips the perforation. Other control bytes print nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int columns_per_line = 80;

// One line of a sheet. Columns count from 1; cells[c - 1] is column c, a blank where nothing
// was printed, and the line ends after its last printed cell.
struct PrintedLine {
  std::string cells;                                     // code page 437 bytes
  std::vector<std::pair<int, std::uint8_t>> struck_over;  // a further character printed over column `first`
  bool operator==(const PrintedLine&) const = default;
};

// Lines count from 1; lines[r - 1] is line r, and the sheet ends after its last printed line.
struct Sheet {
  std::vector<PrintedLine> lines;
  bool operator==(const Sheet&) const = default;
};

class PageModel {
 public:
  explicit PageModel(int lines_per_sheet);

  // The bytes of the job, in as many pieces as they come.
  void feed(std::string_view bytes);
  // Ends the job: what the printer holds of the last line is printed, and the sheets are
  // given out. Every sheet that a form feed or the end of a sheet sent out is among them; the
  // last one only when something was printed on it. The model starts afresh.
  std::vector<Sheet> finish();

 private:
  void print(std::uint8_t byte);
  // Puts what the printer holds of the line onto the sheet.
  void print_line();
  void next_line();
  void next_sheet();

  int lines_per_sheet_;
  std::vector<Sheet> sheets_;  // the last one is the sheet in the printer
  bool sheet_used_ = false;    // something was printed on the sheet in the printer
  int line_ = 1;
  int column_ = 1;             // 81 after the last column
  PrintedLine held_;           // what the printer holds of the current line, not printed yet
  int held_from_ = 1;          // the column the head was at when it last printed the line
};

#endif
