#include "printer/pcl_interpreter.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr std::uint8_t backspace = 8, tab = 9, line_feed_byte = 10, form_feed = 12, carriage_return_byte = 13,
                       shift_out = 14, shift_in = 15;

constexpr std::int64_t dot = units_per_inch / 300;  // PCL's default unit
constexpr std::int64_t decipoint = units_per_inch / 720;
constexpr std::int64_t half_inch = units_per_inch / 2;
// Courier at 10 characters to the inch is 12 points; a fixed-pitch font scales with its pitch.
constexpr std::int64_t default_advance = units_per_inch / 10;
constexpr std::int64_t default_height = 12 * units_per_point;
constexpr std::size_t most_pushed = 20;

// A value in units of `unit` (in 1/10800 inch), to the nearest unit.
std::int64_t scaled(const PclValue& v, std::int64_t unit) {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(v.ten_thousandths) * static_cast<double>(unit) / 10000.0));
}

// The whole part of a value.
std::int64_t whole(const PclValue& v) { return v.ten_thousandths / 10000; }

bool is_whole(const PclValue& v) { return v.ten_thousandths % 10000 == 0; }

// How far a value moves the cursor: to the position from `origin`, or by it from `at`.
std::int64_t target(const PclValue& v, std::int64_t distance, std::int64_t at, std::int64_t origin) {
  return v.relative ? at + distance : origin + distance;
}

}  // namespace

PclInterpreter::PclInterpreter(const SheetLayout& layout, PageBuilder& page, std::array<bool, skipped_kinds>& skipped)
    : layout_(layout), page_(page), skipped_(skipped) {
  reset();
}

void PclInterpreter::reset() {
  paper_ = Paper{layout_.width, layout_.height, false};
  // The paper of the layout lays its logical page out as the ISO paper it is, if it is one.
  for (auto [w, h] : {std::pair<std::int64_t, std::int64_t>{89291, 126283}, {126283, 178583}, {62929, 89291}})
    if (std::abs(layout_.width - w) <= units_per_inch / 20 && std::abs(layout_.height - h) <= units_per_inch / 20)
      paper_.metric = true;
  orientation_ = Orientation::portrait;
  fonts_.fill(Font{default_advance, default_height, false, false});
  font_ = 0;
  hmi_ = default_advance;
  vmi_ = units_per_inch / 6;
  underline_ = false;
  wrap_ = false;
  line_termination_ = 0;
  units_per_pcl_unit_ = dot;
  pushed_.clear();
  defining_macro_ = false;
  perforation_skip_ = true;
  lay_out_page();
}

void PclInterpreter::lay_out_page() {
  bool landscape = orientation_ == Orientation::landscape || orientation_ == Orientation::reverse_landscape;
  page_width_ = landscape ? paper_.height : paper_.width;
  page_length_ = landscape ? paper_.width : paper_.height;
  // The logical page, where the cursor may go, is centred across the paper: 1/4 inch from
  // the edges of a portrait page (60/300 inch of a landscape one), a little less on ISO paper.
  std::int64_t inset = (landscape ? (paper_.metric ? 59 : 60) : (paper_.metric ? 71 : 75)) * dot;
  logical_left_ = std::min(inset, page_width_ / 2);
  logical_width_ = page_width_ - 2 * logical_left_;
  top_margin_ = page_length_ < half_inch ? 0 : half_inch;
  text_length_ = default_text_length();
  left_margin_ = 0;
  right_margin_ = logical_width_;
  x_ = left_margin_;
  home();
  page_.set_page(page_width_, page_length_, orientation_);
}

std::int64_t PclInterpreter::first_line() const { return top_margin_ + vmi_ * 3 / 4; }

void PclInterpreter::home() {
  y_ = first_line();
  at_first_line_ = true;
}

std::int64_t PclInterpreter::default_text_length() const {
  // The page below the top margin, less half an inch, in whole lines.
  std::int64_t room = std::max<std::int64_t>(0, page_length_ - top_margin_ - half_inch);
  return vmi_ > 0 ? room / vmi_ * vmi_ : room;
}

void PclInterpreter::select_paper(const Paper& paper) {
  end_page();
  paper_ = paper;
  lay_out_page();
}

void PclInterpreter::set_orientation(Orientation orientation) {
  end_page();
  orientation_ = orientation;
  lay_out_page();
}

void PclInterpreter::end_page() {
  // A page with something on it is printed; an empty one is not.
  if (page_.page_used()) page_.end_page();
}

void PclInterpreter::print(std::string_view characters) {
  if (defining_macro_) return;
  for (char c : characters) put(static_cast<std::uint8_t>(c));
}

void PclInterpreter::print_transparent(std::string_view bytes) { print(bytes); }

void PclInterpreter::put(std::uint8_t byte) {
  if (wrap_ && x_ + hmi_ > right_margin_ && x_ > left_margin_ && x_ <= right_margin_) {
    x_ = left_margin_;
    line_feed();
  }
  if (x_ >= logical_width_) return;  // beyond the logical page nothing prints
  const Font& font = fonts_[static_cast<std::size_t>(font_)];
  page_.place(logical_left_ + x_, y_ - font.height * 3 / 4, hmi_, font.height,
              TextStyle{font.bold, false, font.italic, underline_}, byte);
  x_ += hmi_;
  at_first_line_ = false;
}

void PclInterpreter::line_feed() {
  page_.print_line();
  y_ += vmi_;
  at_first_line_ = false;
  // Past the text area, or with perforation skip off past the page, the page is complete.
  std::int64_t bottom = perforation_skip_ ? top_margin_ + text_length_ : page_length_;
  if (y_ > bottom) {
    page_.end_page();
    home();
  }
}

void PclInterpreter::control(std::uint8_t byte, bool line_feed_returns) {
  if (defining_macro_) return;
  switch (byte) {
    case carriage_return_byte:
      page_.print_line();
      x_ = left_margin_;
      if (line_termination_ & 1) line_feed();
      break;
    case line_feed_byte:
      if ((line_termination_ & 2) || line_feed_returns) x_ = left_margin_;
      line_feed();
      break;
    case form_feed:
      if (line_termination_ & 2) x_ = left_margin_;
      page_.end_page();
      home();
      break;
    case backspace:
      if (x_ > left_margin_) x_ = std::max(left_margin_, x_ - hmi_);
      break;
    case tab:
      if (hmi_ > 0) {
        std::int64_t stop = 8 * hmi_;  // every eight columns from the left margin
        std::int64_t next = x_ < left_margin_ ? left_margin_ : left_margin_ + ((x_ - left_margin_) / stop + 1) * stop;
        x_ = std::min(next, std::max(right_margin_, x_));
      }
      break;
    case shift_out: select_font(1); break;
    case shift_in: select_font(0); break;
    default: break;  // other control bytes print nothing
  }
}

void PclInterpreter::select_font(int font) {
  font_ = font;
  hmi_ = fonts_[static_cast<std::size_t>(font)].advance;
}

void PclInterpreter::set_font_pitch(int font, std::int64_t advance) {
  Font& f = fonts_[static_cast<std::size_t>(font)];
  f.advance = advance;
  f.height = advance * default_height / default_advance;
  if (font == font_) hmi_ = advance;
}

void PclInterpreter::escape(std::uint8_t name) {
  if (name == 'E') {
    // Reset: a page begun is printed, and every setting is as the printer starts.
    end_page();
    reset();
    return;
  }
  if (defining_macro_) return;
  switch (name) {
    case '9':
      left_margin_ = 0;
      right_margin_ = logical_width_;
      break;
    case '=':  // half a line down
      y_ += vmi_ / 2;
      at_first_line_ = false;
      if (y_ > (perforation_skip_ ? top_margin_ + text_length_ : page_length_)) {
        page_.end_page();
        home();
      }
      break;
    default: break;
  }
}

void PclInterpreter::command(const PclCommand& c) {
  if (c.family == '%' && c.name == 'X') {
    // A universal exit ends the job: as a reset.
    escape('E');
    return;
  }
  if (defining_macro_) {
    if (c.family == '&' && c.group == 'f' && c.name == 'X' && whole(c.value) == 1) defining_macro_ = false;
    return;
  }
  switch (c.family) {
    case '&':
      switch (c.group) {
        case 'l': page_command(c); break;
        case 'a':
        case 'k':
        case 's':
        case 'u': cursor_command(c); break;
        case 'd':
          if (c.name == 'D') underline_ = true;
          if (c.name == '@') underline_ = false;
          break;
        case 'f':
          if (c.name == 'X') macro_command(c);
          if (c.name == 'S' && whole(c.value) == 0 && pushed_.size() < most_pushed) pushed_.emplace_back(x_, y_);
          if (c.name == 'S' && whole(c.value) == 1 && !pushed_.empty()) {
            std::tie(x_, y_) = pushed_.back();
            at_first_line_ = false;
            pushed_.pop_back();
          }
          break;
        default: break;
      }
      break;
    case '*':
      if (c.group == 'p') cursor_command(c);
      break;
    case '(':
    case ')': font_command(c.family == '(' ? 0 : 1, c); break;
    default: break;
  }
}

void PclInterpreter::page_command(const PclCommand& c) {
  std::int64_t n = whole(c.value);
  switch (c.name) {
    case 'O':
      if (n >= 0 && n <= 3 && is_whole(c.value)) set_orientation(static_cast<Orientation>(n));
      break;
    case 'A': {
      // The page sizes by their PCL numbers: executive, letter, legal, ledger, A4 and A3.
      constexpr std::int64_t inch = units_per_inch;
      Paper paper;
      switch (n) {
        case 1: paper = {inch * 29 / 4, inch * 21 / 2, false}; break;
        case 2: paper = {inch * 17 / 2, inch * 11, false}; break;
        case 3: paper = {inch * 17 / 2, inch * 14, false}; break;
        case 6: paper = {inch * 11, inch * 17, false}; break;
        case 26: paper = {89291, 126283, true}; break;
        case 27: paper = {126283, 178583, true}; break;
        default: return;
      }
      select_paper(paper);
      break;
    }
    case 'P': {
      // A page length in lines selects the paper of that length, or none.
      if (vmi_ <= 0 || n <= 0) break;
      constexpr std::int64_t inch = units_per_inch;
      bool landscape = orientation_ == Orientation::landscape || orientation_ == Orientation::reverse_landscape;
      for (Paper paper : {paper_, Paper{inch * 17 / 2, inch * 11, false}, Paper{inch * 17 / 2, inch * 14, false},
                          Paper{89291, 126283, true}, Paper{inch * 29 / 4, inch * 21 / 2, false}}) {
        if ((landscape ? paper.width : paper.height) / vmi_ == n) {
          select_paper(paper);
          break;
        }
      }
      break;
    }
    case 'D': {
      // Lines to the inch, of those a printer offers.
      static constexpr std::int64_t offered[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 48};
      if (is_whole(c.value) && std::find(std::begin(offered), std::end(offered), n) != std::end(offered))
        set_vmi(units_per_inch / n);
      break;
    }
    case 'C': {
      std::int64_t vmi = scaled(c.value, units_per_inch / 48);
      if (vmi >= 0 && vmi <= page_length_) set_vmi(vmi);
      break;
    }
    case 'E':
      if (vmi_ > 0 && n >= 0 && n * vmi_ <= page_length_) {
        top_margin_ = n * vmi_;
        text_length_ = default_text_length();
        if (at_first_line_)
          home();
        else
          y_ = std::max(y_, first_line());
      }
      break;
    case 'F':
      if (vmi_ > 0 && n > 0 && top_margin_ + n * vmi_ <= page_length_) text_length_ = n * vmi_;
      break;
    case 'L':
      if (n == 0 || n == 1) perforation_skip_ = n == 1;
      break;
    case 'H':
      // Choosing a paper source prints the page begun.
      if (page_.page_used()) {
        page_.end_page();
        home();
      }
      break;
    default: break;
  }
}

void PclInterpreter::set_vmi(std::int64_t vmi) {
  vmi_ = vmi;
  if (at_first_line_) home();  // the first line follows the spacing until the cursor leaves it
}

void PclInterpreter::move_x(std::int64_t to) { x_ = std::clamp<std::int64_t>(to, 0, logical_width_); }

void PclInterpreter::move_y(std::int64_t to) {
  y_ = std::clamp<std::int64_t>(to, 0, page_length_);
  at_first_line_ = false;
}

void PclInterpreter::cursor_command(const PclCommand& c) {
  const PclValue& v = c.value;
  auto pair = [&](std::uint8_t group, std::uint8_t name) { return c.group == group && c.name == name; };
  if (pair('a', 'C')) move_x(target(v, scaled(v, hmi_), x_, 0));
  if (pair('a', 'H')) move_x(target(v, scaled(v, decipoint), x_, 0));
  if (pair('p', 'X')) move_x(target(v, scaled(v, units_per_pcl_unit_), x_, 0));
  // Rows count from the first line, the others from the top margin; the cursor stands on
  // the baseline.
  if (pair('a', 'R')) move_y(target(v, scaled(v, vmi_), y_, first_line()));
  if (pair('a', 'V')) move_y(target(v, scaled(v, decipoint), y_, top_margin_));
  if (pair('p', 'Y')) move_y(target(v, scaled(v, units_per_pcl_unit_), y_, top_margin_));
  if (pair('a', 'L')) {
    std::int64_t margin = std::max<std::int64_t>(0, whole(v)) * hmi_;
    if (margin < right_margin_) {
      left_margin_ = margin;
      x_ = std::max(x_, left_margin_);
    }
  }
  if (pair('a', 'M')) {
    // The right margin is the right edge of the column named.
    std::int64_t margin = std::min(logical_width_, (std::max<std::int64_t>(0, whole(v)) + 1) * hmi_);
    if (margin > left_margin_) right_margin_ = margin;
  }
  if (pair('k', 'H')) hmi_ = std::max<std::int64_t>(0, scaled(v, units_per_inch / 120));
  if (pair('k', 'G') && whole(v) >= 0 && whole(v) <= 3) line_termination_ = static_cast<int>(whole(v));
  if (pair('k', 'S')) {
    // The pitch modes of older printers: 10, 16.67 and 12 to the inch.
    if (whole(v) == 0) set_font_pitch(0, default_advance);
    if (whole(v) == 2) set_font_pitch(0, units_per_inch * 3 / 50);
    if (whole(v) == 4) set_font_pitch(0, units_per_inch / 12);
  }
  if (pair('s', 'C') && (whole(v) == 0 || whole(v) == 1)) wrap_ = whole(v) == 0;
  if (pair('u', 'D') && whole(v) >= 1 && whole(v) <= 7200)
    units_per_pcl_unit_ = std::max<std::int64_t>(1, units_per_inch / whole(v));
}

void PclInterpreter::font_command(int font, const PclCommand& c) {
  Font& f = fonts_[static_cast<std::size_t>(font)];
  if (c.group == 's') {
    switch (c.name) {
      case 'H':
        // Pitch in characters to the inch, from 0.1 to 576.
        if (c.value.ten_thousandths >= 1000 && c.value.ten_thousandths <= 5'760'000)
          set_font_pitch(font, std::max<std::int64_t>(
                                   1, static_cast<std::int64_t>(std::llround(units_per_inch * 10000.0 /
                                                                             static_cast<double>(c.value.ten_thousandths)))));
        break;
      case 'B': f.bold = whole(c.value) > 0; break;
      case 'S': {
        std::int64_t posture = std::max<std::int64_t>(0, whole(c.value)) % 4;
        f.italic = posture == 1 || posture == 2;
        break;
      }
      default: break;  // height, spacing, typeface and quality: a fixed-pitch font is kept
    }
  } else if (c.group == 0 && c.name == '@' && whole(c.value) == 3) {
    f = Font{default_advance, default_height, false, false};  // the default font
    if (font == font_) hmi_ = f.advance;
  }
}

void PclInterpreter::macro_command(const PclCommand& c) {
  switch (whole(c.value)) {
    case 0:  // a definition begins: what it holds is not printed now
      defining_macro_ = true;
      skipped_[static_cast<std::size_t>(Skipped::macros)] = true;
      break;
    case 2:
    case 3:
    case 4:  // running a macro, calling it, or laying it over each page
      skipped_[static_cast<std::size_t>(Skipped::macros)] = true;
      break;
    default: break;
  }
}
