#ifndef TERMINAL_TERMINAL_COLOURS_H
#define TERMINAL_TERMINAL_COLOURS_H
// The DOS colours (16 foregrounds, 8 backgrounds, 16 added for blinking) on the colours and
// colour pairs that a terminal offers. With fewer than 16 colours, bright foregrounds are bold.

#include <array>
#include <vector>

// How one DOS colour combination is shown.
struct CellLook {
  short pair = 0;  // colour pair; 0 is the terminal's own colours
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// A colour pair to define: its number and the terminal's foreground and background colours.
struct PairDefinition {
  short pair;
  short fg;
  short bg;
};

class ColourPlan {
 public:
  // Plans the pairs for a terminal with `colours` colours and `pairs` colour pairs (0 for none).
  ColourPlan(int colours, int pairs);
  // The pairs to define before anything is shown.
  const std::vector<PairDefinition>& definitions() const { return definitions_; }
  // How foreground `fg` (0..31) on background `bg` (0..7) is shown.
  CellLook look(int fg, int bg) const;

 private:
  bool bold_for_bright_ = true;  // bright foregrounds are shown as bold, for want of the bright colours
  int shades_ = 8;  // foregrounds with a colour of their own: 16, or 8 when bright is bold
  std::array<CellLook, 16 * 8> looks_{};
  std::vector<PairDefinition> definitions_;
};

// The terminal's colour number (ANSI order) for DOS colour 0..15.
short terminal_colour(int dos_colour);

#endif
