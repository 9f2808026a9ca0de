/*
 * Prints ESC/P streams with a PrinterModel and compares the text runs of each finished page with
 * expected strings. The helper print collects pages, their heights and the final report, and shown
 * writes a run as its position, advance, text and style. Positions are in 1/10800 inch from the
 * corner of the sheet, as the layout used here has no offset. The tests go from single commands on
 * one page to page lengths, the report of what was left out, and a whole form printed twice.
 */
#include "printer/escp_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/printer_model.h"

namespace {

const std::string esc = "\x1b";

// Needed above all for NUL parameters: adding the literal "\0" to a string adds nothing, while
// bytes({0}) adds one byte.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The sheet's line 1 and column 1 at its top left corner, 66 lines of 1/6 inch on it.
const SheetLayout layout{units_per_inch * 17 / 2, units_per_inch * 11, 0, 0, 66};

// A run as "x,y +advance 'text'" in units of 1/10800 inch, then its height where it is not
// a line of 1/6 inch and its style.
std::string shown(const TextRun& r) {
  // The advance is that of one character and not of the run: condensed "AB" shows +630, and what
  // follows it starts at 1260.
  std::string s = std::to_string(r.x) + "," + std::to_string(r.y) + " +" + std::to_string(r.advance) + " '" + r.text + "'";
  // The usual height is left out to keep the expected strings short; double height shows as h3600.
  if (r.height != units_per_inch / 6) s += " h" + std::to_string(r.height);
  // The styles come in this fixed order, which the expected strings have to follow: bold, strike,
  // italic, underline.
  if (r.style.bold) s += " bold";
  if (r.style.double_strike) s += " strike";
  if (r.style.italic) s += " italic";
  if (r.style.underline) s += " underline";
  return s;
}

using Pages = std::vector<std::vector<std::string>>;

// Pages and heights are filled together, so heights[i] belongs to pages[i].
struct Printed {
  Pages pages;
  std::vector<std::int64_t> heights;
  JobReport report;
};

Printed print(const std::string& stream, EscpPrinter printer = EscpPrinter::fx) {
  Printed out;
  // With AutoReturn off, a bare line feed keeps the column, which several cases rely on. The
  // callback writes to out by reference, so out is declared before the model and outlives it.
  PrinterModel model(layout, {PrinterLanguage::escp, printer, AutoReturn::off}, [&](PrintedPage&& page) {
    std::vector<std::string> runs;
    // Each run is turned into text here, so nothing of the page itself is needed after the
    // callback returns.
    for (const TextRun& run : page.runs) runs.push_back(shown(run));
    out.pages.push_back(runs);
    out.heights.push_back(page.height);
  });
  model.feed(stream);
  // Has to come before out is returned: a stream without a final form feed leaves its last page
  // open until the model is told that the stream has ended.
  out.report = model.finish();
  return out;
}

// The printer comes last with a default of fx, so only the LQ cases name theirs. Where a unit
// differs, the same bytes appear for both: ESC 3 36 moves 1800 units on an FX and 2160 on an LQ.
struct CommandCase {
  const char* name;
  std::string stream;
  std::vector<std::string> runs;  // of the one page
  EscpPrinter printer = EscpPrinter::fx;
};

}  // namespace

TEST(EscpInterpreter, EachCommandPlacesAndStylesTheTextAsAnEpsonPrinterDoes) {
  using enum EscpPrinter;
  // The height of B shows the line spacing in force, 1800 by default, and the CR keeps its x at 0
  // so that nothing else changes.
  const std::string line_ab = "A\r\nB";
  // Expected positions follow from the units. ESC $ 0 2 asks for 512/60 inch, 92160 units, past
  // the right margin of 86400, so B stays next to A. At 630 units a character, 137 fit in 86400
  // and the 138th wraps. ESC l 2 at pica gives 2160 and ESC D 4 at elite 3600, so the tab lands on
  // 5760. A CR as n is 13, so ESC 3 moves 13 * 50 = 650 units.
  const std::vector<CommandCase> cases = {
      // Pitch.
      {"ESC M, ESC g, ESC P: 12, 15 and 10 to the inch", "A" + esc + "MB" + esc + "gC" + esc + "PD",
       {"0,0 +1080 'A'", "1080,0 +900 'B'", "1980,0 +720 'C'", "2700,0 +1080 'D'"}},
      {"SI: condensed pica, 17.14 to the inch, ended by DC2", "\x0f" "AB\x12" "C", {"0,0 +630 'AB'", "1260,0 +1080 'C'"}},
      {"ESC SI at elite: 20 to the inch", esc + "M" + esc + "\x0f" "A", {"0,0 +540 'A'"}},
      {"15 to the inch has no condensed form", esc + "g\x0f" "A", {"0,0 +720 'A'"}},
      {"ESC !: elite, condensed and bold", esc + "!" + bytes({0x0d}) + "A", {"0,0 +540 'A' bold"}},
      {"ESC !: double strike, double width, italic and underline", esc + "!" + bytes({0xf0}) + "A",
       {"0,0 +2160 'A' strike italic underline"}},
      {"ESC ! 0 ends all of them", esc + "!" + bytes({0xff}) + "A" + esc + "!" + bytes({0}) + "B",
       {"0,0 +1080 'A' bold strike italic underline", "1080,0 +1080 'B'"}},
      {"ESC W: double width on with 1 and \"1\", off with 0; 2 leaves it",
       esc + "W" + bytes({1}) + "A" + esc + "W" + bytes({0}) + "B" + esc + "W1C" + esc + "W" + bytes({2}) + "D",
       {"0,0 +2160 'A'", "2160,0 +1080 'B'", "3240,0 +2160 'CD'"}},
      {"SO: double width to the carriage return", "\x0e" "AB\rC", {"0,0 +2160 'AB'", "0,0 +1080 'C'"}},
      {"SO ended by DC4", "\x0e" "A\x14" "B", {"0,0 +2160 'A'", "2160,0 +1080 'B'"}},
      {"ESC SO ended by the line feed", esc + "\x0e" "A\nB", {"0,0 +2160 'A'", "2160,1800 +1080 'B'"}},
      {"ESC W 0 ends SO too", "\x0e" "A" + esc + "W0B", {"0,0 +2160 'A'", "2160,0 +1080 'B'"}},
      {"ESC w: double height", esc + "w1A" + esc + "w0B", {"0,0 +1080 'A' h3600", "1080,0 +1080 'B'"}},
      {"ESC SP: n/120 inch after each character", esc + " " + bytes({6}) + "AB", {"0,0 +1620 'AB'"}},
      {"ESC SP on an LQ: n/180 inch", esc + " " + bytes({6}) + "AB", {"0,0 +1440 'AB'"}, lq},
      {"ESC SP doubles with double width", esc + " " + bytes({6}) + esc + "W1A", {"0,0 +3240 'A'"}},
      // Line spacing and vertical moves.
      {"ESC 0: lines of 1/8 inch", esc + "0" + line_ab, {"0,0 +1080 'A'", "0,1350 +1080 'B'"}},
      {"ESC 1: lines of 7/72 inch", esc + "1" + line_ab, {"0,0 +1080 'A'", "0,1050 +1080 'B'"}},
      {"ESC 2: lines of 1/6 inch again", esc + "0" + esc + "2" + line_ab, {"0,0 +1080 'A'", "0,1800 +1080 'B'"}},
      {"ESC 3 n: n/216 inch", esc + "3" + bytes({36}) + line_ab, {"0,0 +1080 'A'", "0,1800 +1080 'B'"}},
      {"ESC 3 n on an LQ: n/180 inch", esc + "3" + bytes({36}) + line_ab, {"0,0 +1080 'A'", "0,2160 +1080 'B'"}, lq},
      {"ESC A n: n/72 inch", esc + "A" + bytes({9}) + line_ab, {"0,0 +1080 'A'", "0,1350 +1080 'B'"}},
      {"ESC A n on an LQ: n/60 inch", esc + "A" + bytes({9}) + line_ab, {"0,0 +1080 'A'", "0,1620 +1080 'B'"}, lq},
      {"ESC + n on an LQ: n/360 inch", esc + "+" + bytes({90}) + line_ab, {"0,0 +1080 'A'", "0,2700 +1080 'B'"}, lq},
      {"ESC + n is not an FX's", esc + "+" + bytes({90}) + line_ab, {"0,0 +1080 'A'", "0,1800 +1080 'B'"}},
      {"ESC J n: a feed of n/216 inch, the column kept", "A" + esc + "J" + bytes({108}) + "B",
       {"0,0 +1080 'A'", "1080,5400 +1080 'B'"}},
      {"ESC J n on an LQ: n/180 inch", "A" + esc + "J" + bytes({108}) + "B", {"0,0 +1080 'A'", "1080,6480 +1080 'B'"}, lq},
      {"ESC j n: back n/216 inch", "A" + esc + "J" + bytes({200}) + esc + "j" + bytes({100}) + "B",
       {"0,0 +1080 'A'", "1080,5000 +1080 'B'"}},
      // Horizontal position and margins.
      {"ESC $: (nL + 256 nH)/60 inch from the left margin",
       esc + "$" + bytes({120, 0}) + "A" + esc + "$" + bytes({0, 1}) + "B", {"21600,0 +1080 'A'", "46080,0 +1080 'B'"}},
      {"ESC $ past the right margin is left", "A" + esc + "$" + bytes({0, 2}) + "B", {"0,0 +1080 'AB'"}},
      {"ESC \\: a move of n/120 inch, back when negative",
       esc + "$" + bytes({240, 0}) + esc + "\\" + bytes({136, 255}) + "A" + esc + "\\" + bytes({120, 0}) + "B",
       {"32400,0 +1080 'A'", "44280,0 +1080 'B'"}},
      {"ESC \\ on an LQ: n/180 inch", esc + "$" + bytes({240, 0}) + esc + "\\" + bytes({136, 255}) + "A",
       {"36000,0 +1080 'A'"}, lq},
      {"ESC \\ past the left margin is left", esc + "\\" + bytes({136, 255}) + "A", {"0,0 +1080 'A'"}},
      {"ESC l: the left margin in columns, where CR returns", esc + "l" + bytes({10}) + "A\rB",
       {"10800,0 +1080 'A'", "10800,0 +1080 'B'"}},
      {"ESC l drops what the line holds", "XY" + esc + "l" + bytes({5}) + "A", {"5400,0 +1080 'A'"}},
      {"ESC l counts in the pitch at the time", esc + "M" + esc + "l" + bytes({10}) + esc + "PA", {"9000,0 +1080 'A'"}},
      {"ESC Q: the right margin, past which the line goes on below",
       esc + "Q" + bytes({10}) + "ABCDEFGHIJK", {"0,0 +1080 'ABCDEFGHIJ'", "0,1800 +1080 'K'"}},
      {"condensed type fits 137 columns on the line", "\x0f" + std::string(138, 'x'),
       {"0,0 +630 '" + std::string(137, 'x') + "'", "0,1800 +630 'x'"}},
      {"HT: default stops every 8 columns of 10 to the inch, in any pitch", "\x0f\tA", {"8640,0 +630 'A'"}},
      {"ESC D: tab stops in columns", esc + "D" + bytes({5, 10, 0}) + "\tA\tB", {"5400,0 +1080 'A'", "10800,0 +1080 'B'"}},
      {"ESC D NUL clears every stop", esc + "D" + bytes({0}) + "\tA", {"0,0 +1080 'A'"}},
      {"ESC D ends at a stop that does not rise", esc + "D" + bytes({10, 5}) + "Z\tY", {"0,0 +1080 'Z'", "10800,0 +1080 'Y'"}},
      {"tab stops in the pitch they were set in, from the left margin",
       esc + "l" + bytes({2}) + esc + "M" + esc + "D" + bytes({4, 0}) + esc + "P\tA", {"5760,0 +1080 'A'"}},
      {"VT with no stops set: a line feed", "A\vB", {"0,0 +1080 'A'", "1080,1800 +1080 'B'"}},
      {"ESC B: VT to the vertical tab stops, at the left margin", esc + "B" + bytes({3, 6, 0}) + "A\vB\vC",
       {"0,0 +1080 'A'", "0,5400 +1080 'B'", "0,10800 +1080 'C'"}},
      {"after ESC B NUL, VT is a carriage return", esc + "B" + bytes({0}) + "AB\vC", {"0,0 +1080 'AB'", "0,0 +1080 'C'"}},
      // Styles.
      {"ESC E, ESC F: bold", esc + "EA" + esc + "FB", {"0,0 +1080 'A' bold", "1080,0 +1080 'B'"}},
      {"ESC G, ESC H: double strike", esc + "GA" + esc + "HB", {"0,0 +1080 'A' strike", "1080,0 +1080 'B'"}},
      {"ESC 4, ESC 5: italic", esc + "4A" + esc + "5B", {"0,0 +1080 'A' italic", "1080,0 +1080 'B'"}},
      {"ESC -: underline, the spaces too", esc + "-" + bytes({1}) + "A  " + esc + "-0B",
       {"0,0 +1080 'A  ' underline", "3240,0 +1080 'B'"}},
      {"ESC -: \"1\" and 0 as well", esc + "-1A" + esc + "-" + bytes({0}) + "B", {"0,0 +1080 'A' underline", "1080,0 +1080 'B'"}},
      {"ESC @: every setting as the printer starts",
       esc + "M" + esc + "E" + esc + "-1" + esc + "l" + bytes({5}) + esc + "0" + esc + "@" + line_ab,
       {"0,0 +1080 'A'", "0,1800 +1080 'B'"}},
      // Parameters that are control bytes are parameters.
      {"ESC 3 with a CR as n", esc + "3\r" + line_ab, {"0,0 +1080 'A'", "0,650 +1080 'B'"}},
      {"ESC J with an LF as n", "A" + esc + "J\nB", {"0,0 +1080 'A'", "1080,500 +1080 'B'"}},
      {"ESC $ with CAN and NUL as nL and nH", "AB" + esc + "$" + bytes({24, 0}) + "C", {"0,0 +1080 'AB'", "4320,0 +1080 'C'"}},
      {"ESC A with an ESC as n", esc + "A" + bytes({27}) + line_ab, {"0,0 +1080 'A'", "0,4050 +1080 'B'"}},
      {"ESC l with a NUL as n", "X" + esc + "l" + bytes({0}) + "A", {"0,0 +1080 'A'"}},
      {"ESC D with stops CR, LF, CAN and ESC", esc + "D" + bytes({10, 13, 24, 27, 0}) + "\t1\t2\t3\t4",
       {"10800,0 +1080 '1'", "14040,0 +1080 '2'", "25920,0 +1080 '3'", "29160,0 +1080 '4'"}},
      {"ESC W with an ESC as n leaves it", esc + "W" + bytes({27}) + "A", {"0,0 +1080 'A'"}},
      // What is left out.
      {"ESC K: graphics whose data holds ESC, CR and NUL", esc + "K" + bytes({4, 0, 27, '@', 13, 0}) + "A", {"0,0 +1080 'A'"}},
      {"ESC *: a bit image of 3 bytes a column", esc + "*" + bytes({39, 2, 0}) + "\r\n\x1b" "E\f\x18" "A", {"0,0 +1080 'A'"}},
      {"ESC ^: 2 bytes a column", esc + "^" + bytes({0, 2, 0}) + "\r\n\f\x18" "A", {"0,0 +1080 'A'"}},
      {"ESC .: a raster image, run-length coded",
       esc + "." + bytes({1, 10, 10, 2, 16, 0}) + bytes({0xff, 0x0c, 0x01, 0x0d, 0x0a}) + "A", {"0,0 +1080 'A'"}},
      {"ESC &: two 9-pin characters of 12 bytes", esc + "&" + bytes({0, 'A', 'B'}) + std::string(24, '\r') + "A",
       {"0,0 +1080 'A'"}},
      {"ESC & on an LQ: each character's width in columns of 3 bytes",
       esc + "&" + bytes({0, 'A', 'B', 0, 2, 0}) + std::string(6, '\n') + bytes({0, 1, 0}) + "\f\f\f" + "A",
       {"0,0 +1080 'A'"}, lq},
      {"ESC ( of ESC/P 2: its length first", esc + "(c" + bytes({4, 0}) + "\r\n\x1b\f" "A", {"0,0 +1080 'A'"}},
      {"an unknown command: ESC and its byte", esc + bytes({0x99}) + "AB", {"0,0 +1080 'AB'"}},
  };
  // In the cases whose data is left out, that data often holds LF or FF. Had one of these been
  // acted on, the A would be lower down or on a second page, so finding it at 0,0 shows that the
  // whole of the data was passed over.
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected value is a list of exactly one page, so a case that runs on to a second page
    // fails even if the first one matches.
    EXPECT_EQ(print(c.stream, c.printer).pages, Pages{c.runs});
  }
}

// Compares the height of each page as well as its runs, because ESC C may change the length
// between pages: in one case the first page keeps 118800 and the two after it have 3600.
TEST(EscpInterpreter, PagesEndWhereThePageLengthAndItsMarginsSay) {
  struct PageCase {
    const char* name;
    std::string stream;
    Pages pages;
    std::vector<std::int64_t> heights;
  };
  // The number on each line shows on which page it landed. No CR LF follows the 4, as a feed after
  // the last line of a page would move on to the next.
  const std::string lines = "1\r\n2\r\n3\r\n4";
  // The sheet keeps its own bottom margin on a page of any length. ESC 0 with ESC C 4 gives 4 *
  // 1350 = 5400 units, where the last line may start at 5400 - 118800 + 117000 = 3600; the fourth
  // would start at 4050 and goes to the next page. In the VT case the first stop is at 3600 and
  // the second VT finds none below it, so the first page is expected with no runs.
  const std::vector<PageCase> cases = {
      {"FF: the next page, at the left margin", "AB\fC", {{"0,0 +1080 'AB'"}, {"0,0 +1080 'C'"}}, {118800, 118800}},
      {"ESC C n: a page of n lines", esc + "C" + bytes({3}) + lines,
       {{"0,0 +1080 '1'", "0,1800 +1080 '2'", "0,3600 +1080 '3'"}, {"0,0 +1080 '4'"}}, {5400, 5400}},
      {"ESC C n counts in the line spacing", esc + "0" + esc + "C" + bytes({4}) + lines,
       {{"0,0 +1080 '1'", "0,1350 +1080 '2'", "0,2700 +1080 '3'"}, {"0,0 +1080 '4'"}}, {5400, 5400}},
      {"ESC C NUL n: a page of n inches", esc + "C" + bytes({0, 2}) + "A\fB",
       {{"0,0 +1080 'A'"}, {"0,0 +1080 'B'"}}, {21600, 21600}},
      {"ESC C with a CR as n", esc + "C\r" + "A", {{"0,0 +1080 'A'"}}, {23400}},
      {"ESC C away from the top of form: a new page begins there",
       "A\r\n" + esc + "C" + bytes({2}) + "B\r\nC\r\nD", {{"0,0 +1080 'A'"}, {"0,0 +1080 'B'", "0,1800 +1080 'C'"}, {"0,0 +1080 'D'"}},
       {118800, 3600, 3600}},
      {"ESC C past 22 inches is left", esc + "C" + bytes({0, 23}) + "A", {{"0,0 +1080 'A'"}}, {118800}},
      {"ESC N n: n lines blank above the next top of form", esc + "C" + bytes({4}) + esc + "N" + bytes({2}) + lines,
       {{"0,0 +1080 '1'", "0,1800 +1080 '2'"}, {"0,0 +1080 '3'", "0,1800 +1080 '4'"}}, {7200, 7200}},
      {"ESC O: no lines blank", esc + "C" + bytes({4}) + esc + "N" + bytes({2}) + esc + "O" + lines,
       {{"0,0 +1080 '1'", "0,1800 +1080 '2'", "0,3600 +1080 '3'", "0,5400 +1080 '4'"}}, {7200}},
      {"VT past the last stop: the next page", esc + "B" + bytes({2, 0}) + "\v\vA", {{}, {"0,0 +1080 'A'"}}, {118800, 118800}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Pages and heights are taken from one printing, so both checks speak of the same pages.
    Printed printed = print(c.stream);
    EXPECT_EQ(printed.pages, c.pages);
    EXPECT_EQ(printed.heights, c.heights);
  }
}

TEST(EscpInterpreter, WhatIsLeftOutIsReportedOnce) {
  // Two graphics commands of one data byte each, the 12 bytes of one 9-pin character, and three
  // unknown commands, two of them the same. The A at the end is expected at 0,0, so a miscounted
  // length would show as extra text or a missing A.
  Printed printed = print(esc + "K" + bytes({1, 0, 0}) + esc + "K" + bytes({1, 0, 0}) + esc + "&" + bytes({0, 'A', 'A'}) +
                          std::string(12, 'x') + esc + bytes({0x99}) + esc + "z" + esc + bytes({0x99}) + "A");
  EXPECT_EQ(printed.pages, (Pages{{"0,0 +1080 'A'"}}));
  EXPECT_TRUE(printed.report.skipped[static_cast<std::size_t>(Skipped::graphics)]);
  EXPECT_TRUE(printed.report.skipped[static_cast<std::size_t>(Skipped::fonts)]);
  // A kind that did not occur has to stay false, which shows that the flags are set one by one.
  EXPECT_FALSE(printed.report.skipped[static_cast<std::size_t>(Skipped::vector_graphics)]);
  // Each unknown byte is listed once, in the order of its first appearance, although 0x99 was sent
  // twice. The brackets around the vector keep the macro from splitting it at its comma.
  EXPECT_EQ(printed.report.unknown_commands, (std::vector<std::uint8_t>{0x99, 'z'}));
  EXPECT_EQ(printed.report.language, PrinterLanguage::escp);
}

TEST(EscpInterpreter, AReportAsADosProgramSendsItLandsWhereItAsks) {
  // A bold heading, 132 condensed columns, a box reached with ESC $ and ESC J, on forms of
  // 8 1/2 inches set with ESC C NUL, one after the other.
  std::string columns;
  // The digits run from 0 to 9 over and over, so a column that is lost, doubled or out of place
  // changes the text.
  for (int i = 0; i < 132; ++i) columns += static_cast<char>('0' + i % 10);
  // The two line feeds after the heading lead to 3600, where 132 condensed columns take 83160 of
  // the 86400 units and do not wrap. One more line feed leads to 5400, and ESC J 108 adds 108 * 50
  // = 5400, which makes 10800. ESC $ with 0x68 and 0x01 is 360/60 inch, so TOTAL starts at 64800.
  const std::string form = esc + "E" + "BILL FOR SERVICES" + esc + "F\r\n\r\n" + "\x0f" + columns + "\x12\r\n" + esc + "J" +
                           bytes({108}) + esc + "$" + bytes({0x68, 0x01}) + "TOTAL" + "\r\f";
  // ESC @ and ESC C are sent once, ahead of both forms. The second page can only equal the first
  // if the form feed keeps the page length and goes back to the left margin, and if ESC F and DC2
  // in the form have ended its bold and condensed type.
  Printed printed = print(esc + "@" + esc + "C" + bytes({0, 8}) + form + form);
  const std::vector<std::string> page = {"0,0 +1080 'BILL FOR SERVICES' bold", "0,3600 +630 '" + columns + "'",
                                         "64800,10800 +1080 'TOTAL'"};
  EXPECT_EQ(printed.pages, (Pages{page, page}));
  EXPECT_EQ(printed.heights, (std::vector<std::int64_t>{86400, 86400}));
}
