#include "terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The colours a look puts on the terminal: foreground and background after reverse video.
std::pair<short, short> shown_colours(const ColourPlan& plan, const CellLook& look) {
  for (const PairDefinition& d : plan.definitions())
    if (d.pair == look.pair) return look.reverse ? std::pair{d.bg, d.fg} : std::pair{d.fg, d.bg};
  ADD_FAILURE() << "pair " << look.pair << " is not defined";
  return {-1, -1};
}

}  // namespace

TEST(TerminalColours, DosColourOrderOntoTheTerminalsColours) {
  // black, blue, green, cyan, red, magenta, brown, light grey; then the bright ones.
  const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(terminal_colour(c), expected[c]) << c;
}

TEST(TerminalColours, SixteenColoursGiveEveryCombinationItsOwnPair) {
  ColourPlan plan(256, 65536);
  std::set<short> pairs;
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg) {
      CellLook look = plan.look(fg, bg);
      SCOPED_TRACE(testing::Message() << fg << " on " << bg);
      EXPECT_FALSE(look.bold);
      EXPECT_FALSE(look.reverse);
      EXPECT_EQ(shown_colours(plan, look), (std::pair{terminal_colour(fg), terminal_colour(bg)}));
      pairs.insert(look.pair);
    }
  EXPECT_EQ(pairs.size(), 128u);
  EXPECT_EQ(plan.look(31, 0), (CellLook{plan.look(15, 0).pair, false, true, false}));  // blinking
}

TEST(TerminalColours, EightColoursShowBrightAsBoldWithinTheirPairs) {
  // 8 colours and 64 pairs (pair 0 reserved): as a terminal of type screen or linux offers.
  for (auto [colours, pairs] : {std::pair{8, 64}, std::pair{16, 64}, std::pair{8, 256}}) {
    ColourPlan plan(colours, pairs);
    SCOPED_TRACE(testing::Message() << colours << " colours, " << pairs << " pairs");
    for (const PairDefinition& d : plan.definitions()) EXPECT_LT(d.pair, pairs);
    std::map<std::pair<short, short>, int> seen;
    for (int fg = 0; fg < 32; ++fg)
      for (int bg = 0; bg < 8; ++bg) {
        CellLook look = plan.look(fg, bg);
        SCOPED_TRACE(testing::Message() << fg << " on " << bg);
        EXPECT_NE(look.pair, 0);
        EXPECT_EQ(look.bold, (fg & 15) >= 8);
        EXPECT_EQ(look.blink, fg >= 16);
        EXPECT_EQ(shown_colours(plan, look), (std::pair{terminal_colour(fg & 7), terminal_colour(bg)}));
      }
  }
}

TEST(TerminalColours, NoColoursShowBrightAsBoldAndBackgroundsReversed) {
  ColourPlan plan(0, 0);
  EXPECT_TRUE(plan.definitions().empty());
  EXPECT_EQ(plan.look(7, 0), (CellLook{0, false, false, false}));
  EXPECT_EQ(plan.look(15, 0), (CellLook{0, true, false, false}));
  EXPECT_EQ(plan.look(0, 7), (CellLook{0, false, false, true}));
  EXPECT_EQ(plan.look(23, 0), (CellLook{0, false, true, false}));
}
