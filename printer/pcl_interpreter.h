#ifndef PRINTER_PCL_INTERPRETER_H
#define PRINTER_PCL_INTERPRETER_H
// What a PCL 5 laser printer does with the text, control bytes and commands of a stream:
// where each character goes on its logical page, in which pitch and style, and when a page
// is complete. The cursor stands on the baseline of the characters, as PCL places them.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "printer/command_reader.h"
#include "printer/page_builder.h"
#include "printer/printer_settings.h"

class PclInterpreter {
 public:
  // The printer as it is switched on, with the layout's paper in it; `skipped` is told of
  // the macros that are not carried out.
  PclInterpreter(const SheetLayout& layout, PageBuilder& page, std::array<bool, skipped_kinds>& skipped);

  void print(std::string_view characters);
  void print_transparent(std::string_view bytes);
  // `line_feed_returns`: a line feed also returns the carriage.
  void control(std::uint8_t byte, bool line_feed_returns);
  void command(const PclCommand& command);
  void escape(std::uint8_t name);

 private:
  // The primary or the secondary font: a fixed-pitch font, whose size follows its pitch.
  struct Font {
    std::int64_t advance = 0;
    std::int64_t height = 0;
    bool bold = false;
    bool italic = false;
  };
  // A paper the stream may select, upright.
  struct Paper {
    std::int64_t width = 0, height = 0;
    bool metric = false;  // an ISO size: its logical page lies a little nearer the edges
  };

  void reset();
  // The logical page of the paper and orientation, with the margins and the cursor as a new
  // page has them.
  void lay_out_page();
  void select_paper(const Paper& paper);
  void set_orientation(Orientation orientation);
  void put(std::uint8_t byte);
  void line_feed();
  void end_page();
  std::int64_t first_line() const;
  // The cursor to the first line of the page.
  void home();
  void set_vmi(std::int64_t vmi);
  std::int64_t default_text_length() const;
  void set_font_pitch(int font, std::int64_t advance);
  void select_font(int font);
  void page_command(const PclCommand& command);
  void cursor_command(const PclCommand& command);
  void font_command(int font, const PclCommand& command);
  void macro_command(const PclCommand& command);
  void move_x(std::int64_t to);
  void move_y(std::int64_t to);

  const SheetLayout layout_;
  PageBuilder& page_;
  std::array<bool, skipped_kinds>& skipped_;

  Paper paper_;
  Orientation orientation_ = Orientation::portrait;
  std::int64_t page_width_ = 0, page_length_ = 0;  // as the page is turned
  std::int64_t logical_left_ = 0, logical_width_ = 0;
  std::array<Font, 2> fonts_{};
  int font_ = 0;                 // 0 primary, 1 secondary (SO)
  std::int64_t hmi_ = 0, vmi_ = 0;
  bool underline_ = false;
  std::int64_t top_margin_ = 0, text_length_ = 0;
  bool perforation_skip_ = true;
  std::int64_t left_margin_ = 0, right_margin_ = 0;  // from the logical page's left edge
  bool wrap_ = false;
  int line_termination_ = 0;     // ESC &k#G: 1 CR adds LF, 2 LF and FF add CR
  std::int64_t units_per_pcl_unit_ = 0;
  std::int64_t x_ = 0, y_ = 0;   // from the logical page's left edge and top
  bool at_first_line_ = false;   // the cursor is where a new page puts it, and nothing is on its line
  std::vector<std::pair<std::int64_t, std::int64_t>> pushed_;
  bool defining_macro_ = false;
};

#endif
