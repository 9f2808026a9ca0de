/*
 * Feeds PCL byte streams to a PrinterModel and compares the pages that come out with expected
 * text. Streams go through print(), which collects each page from the model's sink and turns its
 * runs into strings with shown(). Two tables cover single commands and page setup; the later tests
 * cover where a page of text ends, A4 paper, the report of what was left out, and one whole job.
 * Expected positions are worked out by hand in units of 1/10800 inch, so a change to a margin, a
 * default pitch or the first line's place shows up in many strings at once.
 */
#include "printer/pcl_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/printer_model.h"

namespace {

// Kept apart from the text that follows it, because a hex escape in a literal takes in every hex
// digit after it: written as one literal, ESC and E would be read as the single escape \x1bE. The
// SO and SI case splits its literal for the same reason.
const std::string esc = "\x1b";

// Letter paper; PCL lays its own pages out on it.
const SheetLayout letter{units_per_inch * 17 / 2, units_per_inch * 11, units_per_inch / 4, units_per_inch / 2, 63};

// A run as "x,y +advance 'text'" in units of 1/10800 inch, then its height where it is not
// 12 points and its style.
std::string shown(const TextRun& r) {
  std::string s = std::to_string(r.x) + "," + std::to_string(r.y) + " +" + std::to_string(r.advance) + " '" + r.text + "'";
  // Left out at the default size, 12 * 150 = 1800 units, so an "h" in an expected string means
  // that the stream changed the font's size.
  if (r.height != 12 * units_per_point) s += " h" + std::to_string(r.height);
  if (r.style.bold) s += " bold";
  if (r.style.italic) s += " italic";
  if (r.style.underline) s += " underline";
  return s;
}

using Pages = std::vector<std::vector<std::string>>;

// The entries of pages and sizes go together by index: the sink adds one to each for every page,
// and a page without runs still adds an empty list.
struct Printed {
  Pages pages;
  std::vector<std::string> sizes;  // "width x height orientation"
  JobReport report;
};

// Each call builds its own model, so no setting carries over from one stream to the next. With the
// language given as PCL, no ESC/P is read first, and AutoReturn::off settles the line ends before
// the first byte: a bare line feed keeps its column, as the case "A\nB" expects.
Printed print(const std::string& stream, const SheetLayout& layout = letter) {
  Printed out;
  PrinterModel model(layout, {PrinterLanguage::pcl, EscpPrinter::fx, AutoReturn::off}, [&](PrintedPage&& page) {
    std::vector<std::string> runs;
    for (const TextRun& run : page.runs) runs.push_back(shown(run));
    out.pages.push_back(runs);
    // The orientation is written as its enum number, 0 to 3 in the order of declaration, so
    // reordering Orientation would change the expected sizes.
    out.sizes.push_back(std::to_string(page.width) + "x" + std::to_string(page.height) + " " +
                        std::to_string(static_cast<int>(page.orientation)));
  });
  model.feed(stream);
  // finish() gives out the last page through the same sink, so pages and sizes are complete only
  // after this call.
  out.report = model.finish();
  return out;
}

struct CommandCase {
  const char* name;
  std::string stream;
  std::vector<std::string> runs;  // of the one page
};

}  // namespace

// A run's y is its baseline less three quarters of its height. The first baseline is 5400 + 1350 =
// 6750; a 12-point font takes off 1350 and gives 5400, a 10-point font (1500 high) takes off 1125
// and gives 5625. At 8 lines to the inch a line is 1350 and three quarters of it 1012 in whole
// units, so y is 5400 + 1012 - 1350 = 5062. Across, column 10 is 2700 + 10 * 1080 = 13500.
TEST(PclInterpreter, EachCommandPlacesAndStylesTheTextAsALaserJetDoes) {
  // A letter page's logical page lies 1/4 inch (2700) in; the first line's baseline 3/4 of a
  // line (1350) below the top margin of half an inch, so its cells' tops at 5400.
  const std::vector<CommandCase> cases = {
      {"characters on the first line, 1/4 inch in", "AB", {"2700,5400 +1080 'AB'"}},
      {"CR LF: the next line", "A\r\nB", {"2700,5400 +1080 'A'", "2700,7200 +1080 'B'"}},
      {"LF alone keeps the column", "A\nB", {"2700,5400 +1080 'A'", "3780,7200 +1080 'B'"}},
      {"BS: back a column", "A\b_", {"2700,5400 +1080 'A'", "2700,5400 +1080 '_'"}},
      {"HT: every 8 columns", "\tA", {"11340,5400 +1080 'A'"}},
      // Pitch and spacing.
      {"ESC (s#H: 12 to the inch, a 10-point font on the same baseline", esc + "(s12HA", {"2700,5625 +900 'A' h1500"}},
      {"ESC (s#H: 16.67 to the inch", esc + "(s16.67HA", {"2700,5940 +648 'A' h1080"}},
      {"ESC &k#H: the distance between columns in 1/120 inch", esc + "&k6HAB", {"2700,5400 +540 'AB'"}},
      {"ESC &k2S: 16.67 to the inch", esc + "&k2SA", {"2700,5940 +648 'A' h1080"}},
      {"ESC &k4S: 12 to the inch", esc + "&k4SA", {"2700,5625 +900 'A' h1500"}},
      {"ESC &l#D: lines to the inch; the first line 3/4 of one below the top margin",
       esc + "&l8DA\r\nB", {"2700,5062 +1080 'A'", "2700,6412 +1080 'B'"}},
      {"ESC &l#D once the cursor left the first line: it stays", "\n" + esc + "&l8DA\r\nB",
       {"2700,7200 +1080 'A'", "2700,8550 +1080 'B'"}},
      {"ESC &l#D of a number not offered is left", esc + "&l7DA\r\nB", {"2700,5400 +1080 'A'", "2700,7200 +1080 'B'"}},
      {"ESC &l#C: the distance between lines in 1/48 inch", esc + "&l12CA\r\nB",
       {"2700,6075 +1080 'A'", "2700,8775 +1080 'B'"}},
      // The cursor.
      {"ESC &a#C: to a column", esc + "&a10CA", {"13500,5400 +1080 'A'"}},
      {"ESC &a#C with a sign: by columns", "A" + esc + "&a+3CB" + esc + "&a-6CC",
       {"2700,5400 +1080 'A'", "7020,5400 +1080 'B'", "2700,5400 +1080 'C'"}},
      {"ESC &a#R: to a row, row 0 the first line", esc + "&a3RA", {"2700,10800 +1080 'A'"}},
      {"ESC &a#R with a sign: by rows", "A" + esc + "&a+2RB", {"2700,5400 +1080 'A'", "3780,9000 +1080 'B'"}},
      {"ESC &a#H: decipoints across", esc + "&a720HA", {"13500,5400 +1080 'A'"}},
      {"ESC &a#V: decipoints down from the top margin, to the baseline", esc + "&a720VA", {"2700,14850 +1080 'A'"}},
      {"ESC *p#X and #Y, combined: dots of 1/300 inch", esc + "*p300x300YA", {"13500,14850 +1080 'A'"}},
      {"ESC &u#D: other PCL units", esc + "&u600D" + esc + "*p300XA", {"8100,5400 +1080 'A'"}},
      {"a position past the logical page stops at its edge", esc + "&a-5CA", {"2700,5400 +1080 'A'"}},
      {"ESC &f#S: the cursor pushed and popped", esc + "&f0S" + esc + "&a20CX" + esc + "&f1SA",
       {"24300,5400 +1080 'X'", "2700,5400 +1080 'A'"}},
      {"ESC = : half a line down", "A" + esc + "=B", {"2700,5400 +1080 'A'", "3780,6300 +1080 'B'"}},
      // Margins.
      {"ESC &a#L: the left margin, where CR returns", esc + "&a10LA\rB", {"13500,5400 +1080 'A'", "13500,5400 +1080 'B'"}},
      {"ESC 9: margins cleared", esc + "&a10L" + esc + "9\rA", {"2700,5400 +1080 'A'"}},
      {"ESC &a#M with wrap on (ESC &s0C): a new line after column 19",
       esc + "&a19M" + esc + "&s0C" + "ABCDEFGHIJKLMNOPQRSTU", {"2700,5400 +1080 'ABCDEFGHIJKLMNOPQRST'", "2700,7200 +1080 'U'"}},
      {"wrap off: nothing prints past the logical page", std::string(81, 'x'), {"2700,5400 +1080 '" + std::string(80, 'x') + "'"}},
      {"ESC &k2G: LF returns the carriage", esc + "&k2GA\nB", {"2700,5400 +1080 'A'", "2700,7200 +1080 'B'"}},
      {"ESC &k1G: CR feeds a line", esc + "&k1GA\rB", {"2700,5400 +1080 'A'", "2700,7200 +1080 'B'"}},
      // Style.
      {"ESC (s#B: bold above medium", esc + "(s3BA" + esc + "(s0BB", {"2700,5400 +1080 'A' bold", "3780,5400 +1080 'B'"}},
      {"ESC (s#S: italic", esc + "(s1SA" + esc + "(s0SB", {"2700,5400 +1080 'A' italic", "3780,5400 +1080 'B'"}},
      {"ESC &d#D, ESC &d@: underline", esc + "&dDA " + esc + "&d@B", {"2700,5400 +1080 'A ' underline", "4860,5400 +1080 'B'"}},
      {"SO and SI: the secondary and the primary font", esc + ")s12H\x0e" "A\x0f" "B",
       {"2700,5625 +900 'A' h1500", "3600,5400 +1080 'B'"}},
      {"ESC (3@: the default font", esc + "(s12H" + esc + "(s3B" + esc + "(3@A", {"2700,5400 +1080 'A'"}},
      {"ESC &p#X: transparent data, control bytes printed", esc + "&p4X" + std::string("\r\n\x1b\0", 4) + "A",
       {"2700,5400 +1080 '" + std::string("\r\n\x1b\0A", 5) + "'"}},
      // What is left out.
      {"ESC *b#W: a raster row whose data holds ESC E, CR and LF", esc + "*b4W" + esc + "E\r\nA", {"2700,5400 +1080 'A'"}},
      {"ESC (s#W: a character download", esc + "(s3W\f\n\rA", {"2700,5400 +1080 'A'"}},
      {"combined data: ESC *b2w then more of the sequence", esc + "*b2w\r\n" + "0YA", {"2700,5400 +1080 'A'"}},
      {"HP-GL/2 up to ESC %0A", esc + "%1BIN;PU100,100;LBHELLO\x03;" + esc + "%0AA", {"2700,5400 +1080 'A'"}},
      {"HP-GL/2 up to ESC E", esc + "%1BIN;LBX\x03;" + esc + "E" + "A", {"2700,5400 +1080 'A'"}},
      {"a universal exit and its job control lines",
       esc + "%-12345X@PJL JOB NAME=\"X\"\r\n@PJL ENTER LANGUAGE=PCL\r\n" + esc + "EA", {"2700,5400 +1080 'A'"}},
      {"a macro's definition is not printed", esc + "&f0X" + "HIDDEN\r\n" + esc + "&a5C" + esc + "&f1XA", {"2700,5400 +1080 'A'"}},
      // Control bytes and ESC inside a sequence end it, and do what they do.
      {"a CR in a value field", esc + "&a10\rA", {"2700,5400 +1080 'A'"}},
      {"an ESC in a sequence begins the next", esc + "(s" + esc + "&a10CA", {"13500,5400 +1080 'A'"}},
      {"a NUL in a value field", esc + "&a1" + std::string(1, '\0') + "0CA", {"2700,5400 +1080 '0CA'"}},
      {"ESC and a control byte: the control byte", "AB" + esc + "\rC", {"2700,5400 +1080 'AB'", "2700,5400 +1080 'C'"}},
      {"ESC ESC: the second begins the command", esc + esc + "&a10CA", {"13500,5400 +1080 'A'"}},
  };
  for (const CommandCase& c : cases) {
    // Names the case in a failure message; EXPECT_EQ does not stop the loop, so one run shows
    // every case that fails.
    SCOPED_TRACE(c.name);
    // Compares with a list of exactly one page, so a command that wrongly ends a page fails here
    // even when its text is placed correctly.
    EXPECT_EQ(print(c.stream).pages, Pages{c.runs});
  }
}

// Tells apart the ways a page can end. A form feed and a paper source command keep the column, so
// B stands at 2700 + 1080 = 3780, while a change of orientation or a reset puts the cursor back at
// the left edge. Two form feeds in a row give an empty page, but a reset on an empty page gives
// none.
TEST(PclInterpreter, PagesHaveThePaperOrientationAndLengthTheStreamSets) {
  struct PageCase {
    const char* name;
    std::string stream;
    Pages pages;
    std::vector<std::string> sizes;
  };
  // Left edges are 300ths of an inch times 36: 60 gives 2160, 71 gives 2556 and 59 gives 2124. A
  // page length counts lines of 1800: 84 lines are 151200, which is legal paper, while 99 lines
  // are 178200, which matches no paper, not even A3 at 178583.
  const std::vector<PageCase> cases = {
      {"FF: the next page, the column kept; an empty one is printed too", "A\f\fB",
       {{"2700,5400 +1080 'A'"}, {}, {"3780,5400 +1080 'B'"}}, {"91800x118800 0", "91800x118800 0", "91800x118800 0"}},
      {"ESC &l1O: landscape, 60/300 inch in", esc + "&l1OA", {{"2160,5400 +1080 'A'"}}, {"118800x91800 1"}},
      {"ESC &l2O: portrait turned round", esc + "&l2OA", {{"2700,5400 +1080 'A'"}}, {"91800x118800 2"}},
      {"ESC &l3O: landscape turned round", esc + "&l3OA", {{"2160,5400 +1080 'A'"}}, {"118800x91800 3"}},
      {"a change of orientation prints the page begun", "A" + esc + "&l1OB",
       {{"2700,5400 +1080 'A'"}, {"2160,5400 +1080 'B'"}}, {"91800x118800 0", "118800x91800 1"}},
      {"ESC &l26A: A4, 71/300 inch in", esc + "&l26AA", {{"2556,5400 +1080 'A'"}}, {"89291x126283 0"}},
      {"ESC &l26A in landscape: 59/300 inch in", esc + "&l1O" + esc + "&l26AA", {{"2124,5400 +1080 'A'"}},
       {"126283x89291 1"}},
      {"ESC &l3A: legal", esc + "&l3AA", {{"2700,5400 +1080 'A'"}}, {"91800x151200 0"}},
      {"ESC &l1A, 6A, 27A: executive, ledger, A3", esc + "&l1AA" + esc + "&l6AB" + esc + "&l27AC",
       {{"2700,5400 +1080 'A'"}, {"2700,5400 +1080 'B'"}, {"2556,5400 +1080 'C'"}},
       {"78300x113400 0", "118800x183600 0", "126283x178583 0"}},
      {"ESC &l#A of a size not known is left", esc + "&l99AA", {{"2700,5400 +1080 'A'"}}, {"91800x118800 0"}},
      {"ESC &l#P: the paper of that many lines", esc + "&l84PA", {{"2700,5400 +1080 'A'"}}, {"91800x151200 0"}},
      {"ESC &l#P of no paper's length is left", esc + "&l99PA", {{"2700,5400 +1080 'A'"}}, {"91800x118800 0"}},
      {"ESC &l#E: the top margin in lines", esc + "&l10EA", {{"2700,18000 +1080 'A'"}}, {"91800x118800 0"}},
      {"ESC &l#F: the text length in lines", esc + "&l2Fx\r\nx\r\ny",
       {{"2700,5400 +1080 'x'", "2700,7200 +1080 'x'"}, {"2700,5400 +1080 'y'"}}, {"91800x118800 0", "91800x118800 0"}},
      {"ESC &l0H: the page begun is printed", "A" + esc + "&l0HB", {{"2700,5400 +1080 'A'"}, {"3780,5400 +1080 'B'"}},
       {"91800x118800 0", "91800x118800 0"}},
      {"ESC E: the page begun is printed, an empty one not", "A" + esc + "E" + esc + "EB",
       {{"2700,5400 +1080 'A'"}, {"2700,5400 +1080 'B'"}}, {"91800x118800 0", "91800x118800 0"}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Printed printed = print(c.stream);
    EXPECT_EQ(printed.pages, c.pages);
    EXPECT_EQ(printed.sizes, c.sizes);
  }
}

TEST(PclInterpreter, TheTextAreaEndsHalfAnInchAboveThePageEndOrAtItWithoutPerforationSkip) {
  std::string sixty_lines;
  // Every line ends with its own feed, so the sixtieth feed already moves the cursor to the next
  // page, and the "y" after it lands on that page's first line.
  for (int i = 0; i < 60; ++i) sixty_lines += "x\r\n";
  // 60 lines of 1/6 inch on letter paper; the 61st begins the next page.
  Printed printed = print(sixty_lines + "y");
  // An ASSERT rather than an EXPECT: the lines below index both pages, which would be out of range
  // if there were fewer.
  ASSERT_EQ(printed.pages.size(), 2u);
  // The text area runs from 5400 to 118800 - 5400 = 113400, which is 108000 units or 60 lines of
  // 1800. The last of them has its top at 5400 + 59 * 1800 = 111600.
  EXPECT_EQ(printed.pages[0].size(), 60u);
  EXPECT_EQ(printed.pages[0].back(), "2700,111600 +1080 'x'");
  EXPECT_EQ(printed.pages[1], std::vector<std::string>{"2700,5400 +1080 'y'"});
  // Without perforation skip, lines go on to the end of the page: 63 of them.
  printed = print(esc + "&l0L" + sixty_lines + "y\r\nx\r\nx\r\nz");
  ASSERT_EQ(printed.pages.size(), 2u);
  // The area now reaches 118800, so 113400 / 1800 = 63 lines fit: the sixty, then y, x and x. The
  // last has its top at 5400 + 62 * 1800 = 117000, and z begins the second page.
  EXPECT_EQ(printed.pages[0].size(), 63u);
  EXPECT_EQ(printed.pages[0].back(), "2700,117000 +1080 'x'");
  EXPECT_EQ(printed.pages[1], std::vector<std::string>{"2700,5400 +1080 'z'"});
}

TEST(PclInterpreter, APageOfA4PaperHasItsOwnLogicalPageAndTextArea) {
  const SheetLayout a4{89291, 126283, units_per_inch / 4, units_per_inch / 2, 66};
  std::string lines;
  for (int i = 0; i < 65; ++i) lines += "x\r\n";
  Printed printed = print(lines, a4);
  // (297 mm - 1 inch) in lines of 1/6 inch: 64 on the first page.
  ASSERT_EQ(printed.pages.size(), 2u);
  // 126283 - 10800 = 115483 units hold 64 whole lines of 1800, with 283 units over, so the 65th
  // line opens the second page.
  EXPECT_EQ(printed.pages[0].size(), 64u);
  // The left edge is 71/300 inch, 2556, and not the quarter inch (2700) that the layout holds: the
  // paper's size decides it.
  EXPECT_EQ(printed.pages[0].front(), "2556,5400 +1080 'x'");
  EXPECT_EQ(printed.sizes[0], "89291x126283 0");
}

TEST(PclInterpreter, WhatIsLeftOutIsReportedOnce) {
  // The byte counts must match the data, 2 for "xx" and 3 for "abc". A wrong count would leave
  // data bytes to be printed beside the A, or swallow part of the next command, and the page
  // compared below would differ.
  Printed printed = print(esc + "*b2Wxx" + esc + ")s3Wabc" + esc + "%1BPU;" + esc + "%0A" + esc + "&f2XA");
  EXPECT_EQ(printed.pages, (Pages{{"2700,5400 +1080 'A'"}}));
  for (Skipped kind : {Skipped::graphics, Skipped::fonts, Skipped::vector_graphics, Skipped::macros})
    EXPECT_TRUE(printed.report.skipped[static_cast<std::size_t>(kind)]);
  EXPECT_EQ(printed.report.language, PrinterLanguage::pcl);
  // A job of plain text must leave every flag unset, which shows that the flags above come from
  // the commands in the stream.
  EXPECT_TRUE(print("A").report.skipped == (std::array<bool, skipped_kinds>{}));
}

TEST(PclInterpreter, AReportAsADosProgramSendsItLandsWhereItAsks) {
  // A landscape page in 16.67 to the inch at 8 lines to the inch, a heading in bold, cells
  // reached by row and column and by dots, a form feed, and the reset at the end.
  const std::string stream = esc + "E" + esc + "&l1o8D" + esc + "(s0p16.67h3B" + "STATEMENT" + esc + "(s0B\r\n" + esc +
                             "&a5r10C" + "NAME" + esc + "*p600x900Y" + "X" + "\f" + esc + "E";
  // NAME is at row 5, column 10: x is 2160 + 10 * 648 = 8640, and y is 5400 + 1012 + 5 * 1350 -
  // 810 = 12352. X is at dots 600 and 900: x is 2160 + 600 * 36 = 23760, and y is 5400 + 900 * 36
  // - 810 = 36990.
  Printed printed = print(stream);
  // Landscape letter: the logical page 60/300 inch in; rows of 1/8 inch from the first line,
  // whose baseline is 3/4 of a line (1012) below the top margin (5400); dots of 1/300 inch
  // (36) from the top margin; the cells' tops 3/4 of the 7.2-point font (810) above the
  // baselines.
  EXPECT_EQ(printed.pages, (Pages{{"2160,5602 +648 'STATEMENT' h1080 bold", "8640,12352 +648 'NAME' h1080",
                                  "23760,36990 +648 'X' h1080"}}));
  // One size means one page: the reset at the start and the one after the form feed find nothing
  // printed and add no empty page.
  EXPECT_EQ(printed.sizes, std::vector<std::string>{"118800x91800 1"});
}
