#ifndef PRINTER_PRINTER_MODEL_H
#define PRINTER_PRINTER_MODEL_H
// What a printer prints of the byte stream a DOS program sends it: bytes in, pages of
// positioned and styled text out (printer/printed_page.h), each page given out as soon as it
// is complete, so that a stream of any length is held one page at a time.
//
// The language. A stream is read as ESC/P (Epson's dot-matrix printers, FX and LQ) until a
// command comes that only PCL 5 has: ESC & followed by a letter, ESC ( or ESC ) followed by
// a digit or by s and a number, ESC * followed by a letter, ESC % followed by - or by a
// number and A, B or X. From that command on it is read as PCL (HP's laser printers); a page
// begun in ESC/P is complete there. A stream that begins with ESC E is therefore ESC/P bold
// until such a command comes. A language given in the settings is kept from the start.
//
// Line ends. A line feed also returns the carriage when the settings say so, or, left to the
// stream, when no carriage return comes before its first line feed (text from a Linux
// program); a DOS program's CR LF stream is read as it is sent.
//
// ESC/P. Characters are the bytes 32 to 126 and 128 to 255, in code page 437; they print at
// the print position, from the left edge of column 1 and the top of line 1 of the layout. A
// character that would pass the right margin (8 inches, 80 columns of 10 to the inch, until
// ESC Q) goes on at the left margin of the next line; a line below the last one the page
// holds goes to the top of the next page. Characters wait in the line the printer holds until
// a line end, a feed or a page end prints it.
//   CR, LF, FF        carriage return, line feed, form feed (to the top of the next page)
//   BS, HT            back one character; to the next tab stop (every 8 characters of 10 to
//                     the inch from the left margin until ESC D sets others)
//   VT                to the next stop of ESC B, or to the next page past the last; a line
//                     feed while no stops were set, a carriage return once they are cleared
//   CAN               drops what the line holds since it was last printed
//   SO, ESC SO        double width to the end of the line (ended by CR, LF, VT, FF, DC4 and
//                     ESC W 0)
//   SI, ESC SI, DC2   condensed on (17.14 characters to the inch from pica, 20 from elite)
//                     and off
//   ESC @             every setting as the printer starts
//   ESC P, M, g       10, 12 and 15 characters to the inch
//   ESC ! n           master select: elite, condensed, bold, double strike, double width,
//                     italic, underline
//   ESC W n, ESC w n  double width, double height (n 0 or 1, or "0" or "1")
//   ESC SP n          n/120 inch (LQ: n/180) added after each character
//   ESC 0, 1, 2       lines of 1/8, 7/72 and 1/6 inch
//   ESC 3 n, ESC J n  lines of n/216 inch, a feed of n/216 inch (LQ: n/180); ESC j n back
//   ESC A n, ESC + n  lines of n/72 inch (LQ: n/60), of n/360 inch (LQ only)
//   ESC $ nL nH       to (nL + 256 nH)/60 inch from the left margin
//   ESC \ nL nH       (nL + 256 nH)/120 inch right, or left when negative (LQ: /180)
//   ESC l n, ESC Q n  left and right margins at n columns of the pitch; what the line holds
//                     is dropped
//   ESC D n... NUL    tab stops at those columns of the pitch from the left margin; ESC B
//                     n... NUL vertical tab stops at those lines from the top of form (either
//                     list also ends at a stop that does not rise)
//   ESC C n, ESC C NUL n   page length of n lines, or n inches; away from the top of form the
//                     print position becomes the top of a new page
//   ESC N n, ESC O    n lines left blank above the next top of form; none
//   ESC E/F, G/H      bold, double strike on and off
//   ESC 4/5, ESC - n  italic on and off, underline (n 0 or 1, or "0" or "1")
// Every other ESC/P and ESC/P 2 command is read with its parameters and has no effect:
// quality, typefaces, character tables, proportional spacing, justification, super- and
// subscript, colour, ESC/P 2's extended commands (ESC ( ...). Bit images (ESC K, L, Y, Z, *,
// ^ and .) and user-defined characters (ESC &) are left out whole and reported. A command
// not known is left out as ESC and the byte after it, and reported.
//
// PCL 5. Characters are the bytes 32 to 255 but 127, in code page 437 (PCL's PC-8); they
// print on the cursor's baseline on the logical page, which lies 1/4 inch in from the sides
// of a portrait page of an inch size (60/300 inch of a landscape one, 71/300 and 59/300 inch
// on A4 and A3). Text begins on the first line, whose baseline lies 3/4 of a line below the
// top margin (half an inch down) in the spacing set before the cursor leaves it; a line
// feed past the text area, which ends half an inch above the page's end, begins the next
// page, as perforation skip does.
//   CR, LF, FF, BS    carriage return, line feed, form feed, back a column
//   HT                to the next stop of eight columns from the left margin
//   SO, SI            the secondary and the primary font
//   ESC E             reset: a page begun is printed; so does ESC %-12345X, the universal
//                     exit, whose @PJL lines are left out
//   ESC 9, ESC =      margins cleared; half a line down
//   ESC &l#O          orientation: 0 portrait, 1 landscape, 2 and 3 those turned round
//   ESC &l#A          paper: 1 executive, 2 letter, 3 legal, 6 ledger, 26 A4, 27 A3
//   ESC &l#P          page length in lines: the paper of that length, if there is one
//   ESC &l#D, &l#C    lines to the inch; the distance between lines in 1/48 inch
//   ESC &k#H, &k#S    the distance between columns in 1/120 inch; pitch 10, 16.67, 12 (0, 2, 4)
//   ESC (s#H, )s#H    the pitch of the primary, secondary font; a fixed-pitch font's size
//                     follows it (12 points at 10 to the inch)
//   ESC (s#B, (s#S    stroke weight (bold above 0), style (italic when 1 or 2 in its posture)
//   ESC (3@           the default font
//   ESC &d#D, &d@     underline on, off
//   ESC &a#C, &a#R    to column #, to row # (row 0 the first line)
//   ESC &a#H, &a#V    to # decipoints across, down from the top margin
//   ESC *p#X, *p#Y    to # PCL units (1/300 inch, or as ESC &u#D sets them)
//                     a sign before # moves the cursor by # from where it is
//   ESC &l#E, &l#F    top margin in lines; text length in lines
//   ESC &a#L, &a#M    left margin at column #, right margin after it
//   ESC &l#L          perforation skip off (0) and on (1)
//   ESC &s#C          wrap at the right margin on (0) and off (1)
//   ESC &k#G          line termination: CR adds LF (1), LF and FF add CR (2), both (3)
//   ESC &l#H          a paper source: the page begun is printed
//   ESC &f#S          the cursor pushed (0) and popped (1)
//   ESC &p#X          # bytes of transparent data, each printed as its character
// Fonts and characters that the stream downloads, raster graphics, patterns and HP-GL/2
// vector graphics are left out whole and reported; so are macros: a definition is left out
// and a call or an overlay is not carried out. Every other command is read and has no effect.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "printer/command_reader.h"
#include "printer/page_builder.h"
#include "printer/printed_page.h"
#include "printer/printer_language.h"
#include "printer/printer_settings.h"

class EscpInterpreter;
class PclInterpreter;

// What a job held besides its pages.
struct JobReport {
  PrinterLanguage language = PrinterLanguage::escp;  // the language it was read in at its end
  std::array<bool, skipped_kinds> skipped{};         // by Skipped: what was left out
  std::vector<std::uint8_t> unknown_commands;        // the bytes after ESC of ESC/P commands not
                                                     // known, each once, as they first came
};

class PrinterModel {
 public:
  // A printer with the layout's paper and the settings; each page goes to `sink` as soon as
  // it is complete, and whatever the sink raises passes through feed() and finish().
  PrinterModel(const SheetLayout& layout, const PrinterSettings& settings, PageSink sink);
  ~PrinterModel();
  PrinterModel(const PrinterModel&) = delete;
  PrinterModel& operator=(const PrinterModel&) = delete;

  // The next piece of the job's bytes.
  void feed(std::string_view bytes);
  // Ends the job: its last page is given out when something is printed on it (every page
  // that a form feed or a full page ended has been given out already). The printer then
  // starts afresh for the next job.
  JobReport finish();
  // The characters of the page in progress: all that the model holds of the job's text.
  std::size_t characters_held() const { return page_.characters(); }

 private:
  class Reading;

  void start_job();

  SheetLayout layout_;
  PrinterSettings settings_;
  CommandReader reader_;
  PageBuilder page_;
  std::unique_ptr<EscpInterpreter> escp_;
  std::unique_ptr<PclInterpreter> pcl_;
  std::unique_ptr<Reading> reading_;
  JobReport report_;
  bool line_ends_known_ = false;
  bool line_feed_returns_ = false;
};

#endif
