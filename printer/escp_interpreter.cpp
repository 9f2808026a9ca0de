/*
 * Keeps an ESC/P printer's settings and print position, and turns text, control bytes and commands
 * into characters placed on a page builder. Text goes through put, which wraps at the right
 * margin. Line feeds, wraps and ESC J go through feed, which starts the next page once the
 * position is below last_line. Before the paper moves, the line is printed, because characters
 * placed since the last print_line can still be dropped by cancel_line; held_from_ remembers where
 * they began.
 */
#include "printer/escp_interpreter.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint8_t backspace = 8, tab = 9, line_feed_byte = 10, vertical_tab_byte = 11, form_feed = 12,
                       carriage_return_byte = 13, shift_out = 14, shift_in = 15, device_control_2 = 18,
                       device_control_4 = 20, cancel = 24;

// Character widths: 10, 12 and 15 to the inch; condensed, 17.14 and 20 to the inch.
constexpr std::int64_t pica = units_per_inch / 10, elite = units_per_inch / 12, fifteen = units_per_inch / 15;
// 17.14 to the inch is 120/7, so with 10800 units to the inch a character takes 10800 * 7 / 120 =
// 630 units, a whole number.
constexpr std::int64_t condensed_pica = units_per_inch * 7 / 120, condensed_elite = units_per_inch / 20;
// A line of 6 to the inch, the height of a character cell.
constexpr std::int64_t sixth = units_per_inch / 6;
// A narrow-carriage printer prints 8 inches of line: 80 columns of 10 to the inch.
constexpr std::int64_t line_width = 8 * units_per_inch;
// Tab stops are every eight characters of 10 to the inch until the stream sets its own.
constexpr std::int64_t default_tab_interval = 8 * pica;
// Stops past these counts are dropped when a stream sets its own. The first number is also how
// many default tab stops reset makes.
constexpr std::size_t most_tabs = 32, most_vertical_tabs = 16;
constexpr std::int64_t longest_page = 22 * units_per_inch;

// A switch given as 0 or 1, or as the digit "0" or "1"; other values leave it.
std::optional<bool> switch_value(std::uint8_t v) {
  if (v == 0 || v == '0') return false;
  if (v == 1 || v == '1') return true;
  return std::nullopt;
}

void set_switch(bool& flag, std::uint8_t v) {
  if (std::optional<bool> on = switch_value(v)) flag = *on;
}

}  // namespace

EscpInterpreter::EscpInterpreter(const SheetLayout& layout, EscpPrinter printer, PageBuilder& page)
    : layout_(layout), printer_(printer), page_(page) {
  // Only the settings are made here; the print position starts at 0 from the initializers in the
  // class.
  reset();
  page_.set_page(layout_.width, layout_.height, Orientation::portrait);
}

// Puts back the settings but neither the print position nor the page size held by the page
// builder. Both callers follow it with set_page, and ESC @ also returns the head to the left
// margin.
void EscpInterpreter::reset() {
  pitch_ = Pitch::pica;
  condensed_ = double_width_ = line_double_width_ = double_height_ = false;
  extra_space_ = 0;
  style_ = TextStyle{};
  line_spacing_ = sixth;
  left_margin_ = 0;
  right_margin_ = line_width;
  tabs_.clear();
  for (std::size_t i = 1; i <= most_tabs; ++i) tabs_.push_back(default_tab_interval * static_cast<std::int64_t>(i));
  vertical_tabs_.clear();
  vertical_tabs_set_ = false;
  page_length_ = layout_.height;
  bottom_margin_ = 0;
}

// The same n moves further on an LQ: 36 is 36 * 50 = 1800 units on an FX and 36 * 60 = 2160 on an
// LQ.
std::int64_t EscpInterpreter::fine_feed_unit() const {
  return printer_ == EscpPrinter::fx ? units_per_inch / 216 : units_per_inch / 180;
}

std::int64_t EscpInterpreter::spacing_unit() const {
  return printer_ == EscpPrinter::fx ? units_per_inch / 72 : units_per_inch / 60;
}

std::int64_t EscpInterpreter::horizontal_unit() const {
  return printer_ == EscpPrinter::fx ? units_per_inch / 120 : units_per_inch / 180;
}

std::int64_t EscpInterpreter::advance() const {
  std::int64_t width = pitch_ == Pitch::pica    ? (condensed_ ? condensed_pica : pica)
                       : pitch_ == Pitch::elite ? (condensed_ ? condensed_elite : elite)
                                                : fifteen;  // 15 to the inch has no condensed form
  // The extra space is added before doubling, so it doubles as well: ESC SP 6 on an FX adds 540 to
  // 1080, and double width makes 3240 of the 1620.
  width += extra_space_;
  if (double_width_ || line_double_width_) width *= 2;
  return width;
}

std::int64_t EscpInterpreter::cell_height() const { return double_height_ ? 2 * sixth : sixth; }

void EscpInterpreter::print(std::string_view characters) {
  for (char c : characters) put(static_cast<std::uint8_t>(c));
}

void EscpInterpreter::put(std::uint8_t byte) {
  std::int64_t width = advance();
  // A character at the left margin is placed even if it is too wide for the line; without the
  // second condition it would feed a line first and be no better off. With the right margin at
  // 10800, ten characters of 1080 fit and the eleventh wraps.
  if (x_ + width > right_margin_ && x_ > left_margin_) {
    // Past the right margin the line goes on at the left margin of the next one.
    print_line();
    line_double_width_ = false;
    feed(line_spacing_);
    x_ = held_from_ = left_margin_;
    // The width is worked out again because SO's double width has just ended with the line: 2160
    // may now be 1080.
    width = advance();
  }
  page_.place(layout_.left + x_, layout_.top + y_, width, cell_height(), style_, byte);
  x_ += width;
}

void EscpInterpreter::print_line() {
  page_.print_line();
  // From here on, CAN goes back only to this point. After "AB", ESC J and "C", it returns to 2160,
  // behind the B, and not to the margin.
  held_from_ = x_;
}

void EscpInterpreter::carriage_return() {
  print_line();
  x_ = held_from_ = left_margin_;
  line_double_width_ = false;
}

void EscpInterpreter::line_feed(bool returns) {
  print_line();
  line_double_width_ = false;
  feed(line_spacing_);
  // Without a return the column is kept, so the B of "A\nB" starts at 1080 on the next line.
  if (returns) x_ = held_from_ = left_margin_;
}

// On an 11 inch sheet of 66 lines, a page of 3 lines gives 5400 - 118800 + 65 * 1800 = 3600, the
// top of its third line. With 4 lines and ESC N 2, the limit is 7200 - 3600 - 1800 = 1800, so two
// lines print.
std::int64_t EscpInterpreter::last_line() const {
  // The sheet's own bottom margin stays below the page whatever its length; ESC N leaves
  // lines blank above the next top of form.
  std::int64_t last = page_length_ - layout_.height + static_cast<std::int64_t>(layout_.lines_per_sheet - 1) * sixth;
  if (bottom_margin_ > 0) last = std::min(last, page_length_ - bottom_margin_ - sixth);
  // A margin longer than the page would give a negative limit; with 0, the line at the top of form
  // can still be used.
  return std::max<std::int64_t>(last, 0);
}

void EscpInterpreter::feed(std::int64_t distance) {
  y_ += distance;
  // What is left of the distance is not carried over: the next page starts at its top of form, and
  // one feed never passes more than one page.
  if (y_ > last_line()) next_page();
}

// Leaves x_ alone, so ESC J keeps its column across pages. Callers print the line beforehand.
void EscpInterpreter::next_page() {
  page_.end_page();
  y_ = 0;
}

void EscpInterpreter::vertical_tab(bool line_feed_returns) {
  if (!vertical_tabs_set_) {
    line_feed(line_feed_returns);  // no tabs were ever set: a line feed
    return;
  }
  if (vertical_tabs_.empty()) {
    carriage_return();  // the tabs were cleared: a carriage return
    return;
  }
  print_line();
  // Looks for a stop strictly below the position, or a second VT at a stop would not move. With
  // stops at 5400 and 10800, two VTs from the top reach one and then the other. The search needs
  // the stops in rising order.
  auto next = std::upper_bound(vertical_tabs_.begin(), vertical_tabs_.end(), y_);
  if (next != vertical_tabs_.end() && *next <= last_line())
    y_ = *next;
  else
    next_page();
  x_ = held_from_ = left_margin_;
  line_double_width_ = false;
}

void EscpInterpreter::set_page_length(std::int64_t length) {
  // Zero comes up when the line spacing is 0, as after ESC 3 with 0. Such a length is ignored and
  // the old page stays.
  if (length <= 0 || length > longest_page) return;
  if (y_ != 0) {
    // Away from the top of form, the print position becomes the top of form of a new page.
    print_line();
    if (page_.page_used())
      page_.end_page();
    else
      page_.discard_page();
    y_ = 0;
  }
  page_length_ = length;
  // A new length also ends the margin of ESC N, so a stream has to send ESC N after ESC C.
  bottom_margin_ = 0;
  page_.set_page(layout_.width, page_length_, Orientation::portrait);
}

// Sets all of these at once, so a clear bit turns its setting off. 0x0d is elite, condensed and
// bold: a width of 540.
void EscpInterpreter::master_select(std::uint8_t bits) {
  pitch_ = (bits & 0x01) ? Pitch::elite : Pitch::pica;  // 0x02, proportional spacing, is left
  condensed_ = bits & 0x04;
  style_.bold = bits & 0x08;
  style_.double_strike = bits & 0x10;
  double_width_ = bits & 0x20;
  style_.italic = bits & 0x40;
  style_.underline = bits & 0x80;
}

void EscpInterpreter::control(std::uint8_t byte, bool line_feed_returns) {
  switch (byte) {
    case backspace:
      // Goes back by the present width, which need not be that of the character before, and does
      // not move if that would pass the left margin.
      if (x_ - advance() >= left_margin_) x_ -= advance();
      break;
    case tab: {
      // Stops count from the left margin, so the position is made relative for the search and
      // absolute again after it. With no stop ahead, or only one past the right margin, HT does
      // nothing.
      auto next = std::upper_bound(tabs_.begin(), tabs_.end(), x_ - left_margin_);
      if (next != tabs_.end() && left_margin_ + *next <= right_margin_) x_ = left_margin_ + *next;
      break;
    }
    case line_feed_byte: line_feed(line_feed_returns); break;
    case vertical_tab_byte: vertical_tab(line_feed_returns); break;
    case form_feed:
      print_line();
      next_page();
      x_ = held_from_ = left_margin_;
      line_double_width_ = false;
      break;
    case carriage_return_byte: carriage_return(); break;
    case shift_out: line_double_width_ = true; break;
    case shift_in: condensed_ = true; break;
    case device_control_2: condensed_ = false; break;
    case device_control_4: line_double_width_ = false; break;
    case cancel:
      page_.cancel_line();
      x_ = held_from_;
      break;
    default: break;  // NUL, BEL, DEL and the rest print nothing
  }
}

void EscpInterpreter::command(const EscpCommand& command) {
  const auto& p = command.parameters;
  // A parameter that was not sent reads as 0, so no case below has to check how many there are.
  auto n = [&](std::size_t i) -> std::int64_t { return i < p.size() ? p[i] : 0; };
  switch (command.name) {
    case '@':
      // The line is printed before its settings go. y_ is kept, so the text goes on at the same
      // height.
      print_line();
      reset();
      page_.set_page(layout_.width, page_length_, Orientation::portrait);
      x_ = held_from_ = left_margin_;
      break;
    case 'P': pitch_ = Pitch::pica; break;
    case 'M': pitch_ = Pitch::elite; break;
    case 'g': pitch_ = Pitch::fifteen; break;
    case shift_in: condensed_ = true; break;
    case shift_out: line_double_width_ = true; break;
    case '!': master_select(static_cast<std::uint8_t>(n(0))); break;
    case 'W':
      // Turning double width off also ends that of SO, which set_switch could not do. A value such
      // as 2 changes neither flag.
      if (std::optional<bool> on = switch_value(static_cast<std::uint8_t>(n(0)))) {
        double_width_ = *on;
        if (!*on) line_double_width_ = false;
      }
      break;
    case 'w': set_switch(double_height_, static_cast<std::uint8_t>(n(0))); break;
    case ' ': extra_space_ = n(0) * horizontal_unit(); break;
    case '0': line_spacing_ = units_per_inch / 8; break;
    case '1': line_spacing_ = units_per_inch * 7 / 72; break;
    case '2': line_spacing_ = sixth; break;
    case '3': line_spacing_ = n(0) * fine_feed_unit(); break;
    case 'A': line_spacing_ = n(0) * spacing_unit(); break;
    case '+':
      if (printer_ == EscpPrinter::lq) line_spacing_ = n(0) * (units_per_inch / 360);
      break;
    case 'J':
      print_line();
      feed(n(0) * fine_feed_unit());
      break;
    case 'j':
      print_line();
      // Stops at the top of form and does not go back to the page before.
      y_ = std::max<std::int64_t>(0, y_ - n(0) * fine_feed_unit());
      break;
    case '$': {
      std::int64_t at = left_margin_ + (n(0) + 256 * n(1)) * (units_per_inch / 60);
      if (at <= right_margin_) x_ = at;
      break;
    }
    case '\\': {
      // The two bytes, low one first, form a signed 16-bit number: 136 and 255 make 65416, which
      // is -120, or 10800 units to the left on an FX.
      auto steps = static_cast<std::int16_t>(static_cast<std::uint16_t>(n(0) + 256 * n(1)));
      std::int64_t at = x_ + steps * horizontal_unit();
      if (at >= left_margin_ && at <= right_margin_) x_ = at;
      break;
    }
    case 'l': {
      // Margins are set at the start of a line: what the line holds so far is dropped.
      std::int64_t margin = n(0) * advance();
      // At least one column of 10 to the inch has to stay between the margins; otherwise the
      // command is ignored and the line kept.
      if (margin + pica <= right_margin_) {
        page_.cancel_line();
        left_margin_ = x_ = held_from_ = margin;
      }
      break;
    }
    case 'Q': {
      std::int64_t margin = n(0) * advance();
      if (margin >= left_margin_ + pica && margin <= line_width) {
        page_.cancel_line();
        right_margin_ = margin;
        x_ = held_from_ = left_margin_;
      }
      break;
    }
    case 'D':
      tabs_.clear();
      // Stops are stored as distances in the pitch of the moment, so later changes of pitch do not
      // move them: column 4 at elite stays at 3600. The reader ends the list at a stop that does
      // not rise, which keeps it in order for HT.
      for (std::size_t i = 0; i < p.size() && i < most_tabs; ++i) tabs_.push_back(p[i] * advance());
      break;
    case 'B':
      vertical_tabs_.clear();
      // Set even when the list is empty, as after ESC B NUL, so that VT is then a carriage return
      // and not a line feed.
      vertical_tabs_set_ = true;
      for (std::size_t i = 0; i < p.size() && i < most_vertical_tabs; ++i)
        vertical_tabs_.push_back(p[i] * line_spacing_);
      break;
    case 'C':
      // A first byte of 0 means that the second one gives inches: 0 and 2 make 21600 units.
      // Otherwise the first byte counts lines of the present spacing.
      if (n(0) != 0) {
        if (n(0) <= 127) set_page_length(n(0) * line_spacing_);
      } else if (n(1) >= 1 && n(1) <= 22) {
        set_page_length(n(1) * units_per_inch);
      }
      break;
    case 'N':
      if (n(0) >= 1 && n(0) <= 127) bottom_margin_ = n(0) * line_spacing_;
      break;
    case 'O': bottom_margin_ = 0; break;
    case 'E': style_.bold = true; break;
    case 'F': style_.bold = false; break;
    case 'G': style_.double_strike = true; break;
    case 'H': style_.double_strike = false; break;
    case '4': style_.italic = true; break;
    case '5': style_.italic = false; break;
    case '-': set_switch(style_.underline, static_cast<std::uint8_t>(n(0))); break;
    default: break;  // read, and without effect on where or how the text prints
  }
}
