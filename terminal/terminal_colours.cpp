#include "terminal/terminal_colours.h"

namespace {

// DOS order (black, blue, green, cyan, red, magenta, brown, light grey) onto the ANSI order
// (black, red, green, yellow, blue, magenta, cyan, white); brown is the terminal's dark yellow.
constexpr short ansi_of_dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int dos_backgrounds = 8;
// The pairs one definition for each combination takes, beside pair 0.
constexpr int pairs_for_sixteen = 16 * dos_backgrounds + 1;
// When one pair is short (64 pairs, pair 0 reserved), this combination is shown as its
// mirror image in reverse video: magenta on brown, rarely if ever used.
constexpr int spare_fg = 5, spare_bg = 6;

int index_of(int fg, int bg) { return fg * dos_backgrounds + bg; }

}  // namespace

short terminal_colour(int dos_colour) {
  short base = ansi_of_dos[dos_colour & 7];
  return static_cast<short>(dos_colour >= 8 ? base + 8 : base);
}

ColourPlan::ColourPlan(int colours, int pairs) {
  if (colours <= 0 || pairs <= 1) {
    // No colours at all: bright is bold, any background is reverse video.
    for (int fg = 0; fg < 8; ++fg)
      for (int bg = 0; bg < dos_backgrounds; ++bg) looks_[index_of(fg, bg)].reverse = bg != 0;
    return;
  }
  bold_for_bright_ = colours < 16 || pairs < pairs_for_sixteen;
  shades_ = bold_for_bright_ ? 8 : 16;

  std::vector<std::pair<int, int>> order;
  for (int fg = 0; fg < shades_; ++fg)
    for (int bg = 0; bg < dos_backgrounds; ++bg)
      if (fg != spare_fg || bg != spare_bg) order.emplace_back(fg, bg);
  order.emplace_back(spare_fg, spare_bg);

  std::array<bool, 16 * 8> defined{};
  int next = 1;
  for (auto [fg, bg] : order) {
    if (next >= pairs) break;
    auto pair = static_cast<short>(next++);
    definitions_.push_back({pair, terminal_colour(fg), terminal_colour(bg)});
    looks_[index_of(fg, bg)].pair = pair;
    defined[index_of(fg, bg)] = true;
  }
  // Combinations left without a pair of their own borrow their mirror image, reversed.
  for (auto [fg, bg] : order) {
    int i = index_of(fg, bg);
    if (defined[i] || fg >= dos_backgrounds) continue;
    int mirror = index_of(bg, fg);
    if (defined[mirror]) looks_[i] = CellLook{looks_[mirror].pair, false, false, true};
  }
}

CellLook ColourPlan::look(int fg, int bg) const {
  int colour = fg & 15;
  bool bright = colour >= 8;
  CellLook look = looks_[index_of(bold_for_bright_ ? colour & 7 : colour, bg & 7)];
  look.bold = bright && bold_for_bright_;
  look.blink = (fg & 16) != 0;
  return look;
}
