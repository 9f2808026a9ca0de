#ifndef PRINTER_PAGE_BUILDER_H
#define PRINTER_PAGE_BUILDER_H
// The page in the printer as characters are put on it. A character goes first into the
// line the printer holds, which a line end prints onto the page and a cancel drops; runs
// are made as the characters come, and a page is given out as soon as it is complete.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "printer/printed_page.h"

using PageSink = std::function<void(PrintedPage&&)>;

// The most characters a page holds; more are left out and counted. No printout comes near
// it (a legal page of 20 characters and 8 lines to the inch has 19,040 cells), but a stream
// that strikes characters over one another without end must not fill the memory.
constexpr std::size_t page_character_limit = std::size_t{1} << 18;
// The most characters the line held takes before it is printed by itself, as a printer
// prints a full line buffer.
constexpr std::size_t held_character_limit = std::size_t{1} << 14;

class PageBuilder {
 public:
  PageBuilder(std::int64_t width, std::int64_t height, Orientation orientation, PageSink sink);

  // The size of the page in progress, and of those after it.
  void set_page(std::int64_t width, std::int64_t height, Orientation orientation);
  // A character into the line held, at page position (x, y) (the top left of its cell).
  void place(std::int64_t x, std::int64_t y, std::int64_t advance, std::int64_t height, const TextStyle& style,
             std::uint8_t byte);
  // Prints the line held onto the page.
  void print_line();
  // Drops the line held.
  void cancel_line();
  // Whether anything is printed on the page, or held to be; blanks print nothing.
  bool page_used() const;
  // Gives the page out, the line held printed first, and begins the next one.
  void end_page();
  // Leaves the page in progress without giving it out (nothing must be on it).
  void discard_page();
  // The characters of the page in progress, held or printed.
  std::size_t characters() const { return characters_ + held_characters_; }

 private:
  // Removes the blanks at the ends of a run that is not underlined; false when nothing is left.
  static bool trim(TextRun& run);

  PageSink sink_;
  PrintedPage page_;
  std::vector<TextRun> held_;
  std::size_t characters_ = 0, held_characters_ = 0;
  bool used_ = false;
};

#endif
