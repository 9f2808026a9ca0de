#ifndef PRINTER_ESCP_INTERPRETER_H
#define PRINTER_ESCP_INTERPRETER_H
// What an ESC/P printer of the FX or LQ family does with the text, control bytes and
// commands of a stream: where each character goes, in which pitch and style, and when a
// page is complete. Positions count from the left edge of column 1 and the top of line 1 of
// the sheet's layout, which are the printer's left-most column and its top of form.

#include <cstdint>
#include <string_view>
#include <vector>

#include "printer/command_reader.h"
#include "printer/page_builder.h"
#include "printer/printer_settings.h"

class EscpInterpreter {
 public:
  // The printer as it is switched on, on the layout's paper.
  EscpInterpreter(const SheetLayout& layout, EscpPrinter printer, PageBuilder& page);

  void print(std::string_view characters);
  // `line_feed_returns`: a line feed also returns the carriage.
  void control(std::uint8_t byte, bool line_feed_returns);
  void command(const EscpCommand& command);

 private:
  enum class Pitch : std::uint8_t { pica, elite, fifteen };

  void reset();
  std::int64_t advance() const;
  std::int64_t cell_height() const;
  void put(std::uint8_t byte);
  void print_line();
  void carriage_return();
  void line_feed(bool returns);
  void vertical_tab(bool line_feed_returns);
  // Moves down the page; past its last line, to the top of the next one.
  void feed(std::int64_t distance);
  void next_page();
  // Where the last line of the page in progress may lie, from its top of form.
  std::int64_t last_line() const;
  void set_page_length(std::int64_t length);
  void master_select(std::uint8_t bits);
  // Units of ESC 3 and ESC J, of ESC A, and of ESC \ and ESC SP.
  std::int64_t fine_feed_unit() const;
  std::int64_t spacing_unit() const;
  std::int64_t horizontal_unit() const;

  const SheetLayout layout_;
  const EscpPrinter printer_;
  PageBuilder& page_;

  Pitch pitch_ = Pitch::pica;
  bool condensed_ = false;
  bool double_width_ = false;       // ESC W, ESC !
  bool line_double_width_ = false;  // SO, ESC SO: to the end of the line
  bool double_height_ = false;
  std::int64_t extra_space_ = 0;    // ESC SP: added after each character
  TextStyle style_;
  std::int64_t line_spacing_ = 0;
  std::int64_t left_margin_ = 0, right_margin_ = 0;
  std::vector<std::int64_t> tabs_;           // from the left margin, rising
  std::vector<std::int64_t> vertical_tabs_;  // from the top of form, rising
  bool vertical_tabs_set_ = false;           // ESC B came since the printer was reset
  std::int64_t page_length_ = 0;             // from top of form to top of form
  std::int64_t bottom_margin_ = 0;           // ESC N: left blank above the next top of form
  std::int64_t x_ = 0, y_ = 0;               // the print position
  std::int64_t held_from_ = 0;               // where the head was when it last printed the line
};

#endif
