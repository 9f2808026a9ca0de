#include "review/viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/message_list.h"
#include "formdata/text.h"
#include "tests/support/golden_screen.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"

namespace {

using namespace std::string_literals;

const RecordedTone short_beep{196, 2};
constexpr std::uint8_t up_arrow = 24, down_arrow = 25, up_down_arrow = 18;

const std::string down = "\0P"s, up = "\0H"s, page_down = "\0Q"s, page_up = "\0I"s, end = "\0O"s,
                  home = "\0G"s, enter = "\r", esc = "\x1b";

MessageList numbered_list(int n) {
  MessageList list;
  for (int i = 1; i <= n; ++i) list.lines[static_cast<std::size_t>(i)] = "LINE " + std::to_string(i);
  return list;
}

// The text of window line i (screen row 3 + i), from column 6 over the window's 71 columns.
std::string window_line(const ScreenModel& s, int i) {
  std::string text;
  for (int col = 6; col <= 76; ++col) text += static_cast<char>(s.cell(3 + i, col).ch);
  return right_trim(text);
}

// Records how many cells had changed at each key poll, to tell a redraw from none.
class CountingPlatform : public ScriptedPlatform {
 public:
  std::vector<std::uint64_t> changes_at_poll;
  std::string poll_key() override {
    changes_at_poll.push_back(screen.changes());
    return ScriptedPlatform::poll_key();
  }
};

struct ViewerCase {
  const char* name;
  int lines;
  std::string keys;  // Esc is added
  int top;           // the window's first line
  int marker_row;    // 1..17 within the window
  std::uint8_t symbol;
  int beeps;
};

const std::vector<ViewerCase> viewer_cases = {
    // Short lists are padded to a full window that cannot move: every key beeps.
    {"5 lines at entry", 5, "", 1, 1, down_arrow, 0},
    {"5 lines every navigation key", 5, down + up + page_down + enter + page_up + end + home, 1, 1, down_arrow, 7},
    {"5 lines Down shows the end marker", 5, down, 1, 17, up_arrow, 1},
    {"17 lines at entry", 17, "", 1, 1, down_arrow, 0},
    {"17 lines Down", 17, down, 1, 17, up_arrow, 1},
    {"17 lines Down then Up", 17, down + up, 1, 1, down_arrow, 2},
    {"17 lines PgDn", 17, page_down, 1, 17, up_arrow, 1},
    {"17 lines End", 17, end, 1, 17, up_arrow, 1},
    {"17 lines PgUp", 17, page_up, 1, 1, down_arrow, 1},
    {"17 lines Home", 17, home, 1, 1, down_arrow, 1},
    // One line more than the window: two positions.
    {"18 lines at entry", 18, "", 1, 1, down_arrow, 0},
    {"18 lines Down", 18, down, 2, 17, up_arrow, 0},
    {"18 lines Down twice", 18, down + down, 2, 17, up_arrow, 1},
    {"18 lines PgDn aligns to the end", 18, page_down, 2, 17, up_arrow, 0},
    {"18 lines PgDn twice", 18, page_down + page_down, 2, 17, up_arrow, 1},
    {"18 lines End twice", 18, end + end, 2, 17, up_arrow, 1},
    {"18 lines PgUp from the end", 18, end + page_up, 1, 1, down_arrow, 0},
    {"18 lines Up from the end", 18, end + up, 1, 1, down_arrow, 0},
    {"18 lines Up at the top", 18, up, 1, 1, down_arrow, 1},
    // Forty lines: pages of 17, the last page aligned to the end.
    {"40 lines at entry", 40, "", 1, 1, down_arrow, 0},
    {"40 lines PgDn", 40, page_down, 18, 13, up_down_arrow, 0},
    {"40 lines Enter is PgDn", 40, enter, 18, 13, up_down_arrow, 0},
    {"40 lines PgDn twice", 40, page_down + page_down, 24, 17, up_arrow, 0},
    {"40 lines PgDn three times", 40, page_down + page_down + page_down, 24, 17, up_arrow, 1},
    {"40 lines End", 40, end, 24, 17, up_arrow, 0},
    {"40 lines End twice", 40, end + end, 24, 17, up_arrow, 1},
    {"40 lines Down at the end", 40, end + down, 24, 17, up_arrow, 1},
    {"40 lines Home at the top", 40, home, 1, 1, down_arrow, 1},
    {"40 lines Home from the end", 40, end + home, 1, 1, down_arrow, 0},
    {"40 lines Down once", 40, down, 2, 2, up_down_arrow, 0},
    {"40 lines Down then Up", 40, down + up, 1, 1, down_arrow, 0},
    {"40 lines top 12", 40, repeat(down, 11), 12, 9, up_down_arrow, 0},
    // Marker row i / 17 equal to top / (n - 16) is not yet past it.
    {"33 lines top 5", 33, repeat(down, 4), 5, 6, up_down_arrow, 0},
    {"40 lines PgUp from top 10", 40, repeat(down, 9) + page_up, 1, 1, down_arrow, 0},
    {"40 lines PgUp from the second page", 40, page_down + page_up, 1, 1, down_arrow, 0},
    {"40 lines PgUp from the last page", 40, end + page_up, 7, 5, up_down_arrow, 0},
    {"40 lines PgUp at the top", 40, page_up, 1, 1, down_arrow, 1},
    {"40 lines Up at the top", 40, up, 1, 1, down_arrow, 1},
    // Only the exact two-character sequences are keys; the rest beeps without moving.
    {"40 lines a letter", 40, "x", 1, 1, down_arrow, 1},
    {"40 lines scan code letter alone", 40, "Q", 1, 1, down_arrow, 1},
    {"40 lines other extended key", 40, "\0K"s + page_down, 18, 13, up_down_arrow, 1},
};

}  // namespace

TEST(Viewer, KeysMoveTheWindowAndTheMarker) {
  for (const ViewerCase& c : viewer_cases) {
    SCOPED_TRACE(c.name);
    ScriptedPlatform io;
    MessageList list = numbered_list(c.lines);
    io.keys = c.keys + esc;
    show_messages(io, list, c.lines, "");
    EXPECT_TRUE(io.keys.empty());
    EXPECT_EQ(window_line(io.screen, 1), "LINE " + std::to_string(c.top));
    for (int i = 1; i <= 17; ++i) {
      int line = c.top + i - 1;
      EXPECT_EQ(window_line(io.screen, i), line <= c.lines ? "LINE " + std::to_string(line) : "") << i;
      const Cell& marker = io.screen.cell(3 + i, 78);
      if (i == c.marker_row)
        EXPECT_EQ(marker, (Cell{c.symbol, 0, 7})) << i;
      else
        EXPECT_EQ(marker, (Cell{' ', 7, 0})) << i;
    }
    EXPECT_EQ(io.tones, std::vector<RecordedTone>(static_cast<std::size_t>(c.beeps), short_beep));
  }
}

TEST(Viewer, DrawsTheWindowInsideTheFrame) {
  ScriptedPlatform io;
  MessageList list = numbered_list(5);
  io.keys = esc;
  show_messages(io, list, 5, "");
  EXPECT_TRUE(matches_golden(io.screen, "review/golden/viewer.screen"));
}

TEST(Viewer, AKeyThatOnlyBeepsDoesNotRedraw) {
  CountingPlatform io;
  MessageList list = numbered_list(40);
  io.keys = "x" + home + esc;
  show_messages(io, list, 40, "");
  ASSERT_EQ(io.changes_at_poll.size(), 3u);
  EXPECT_EQ(io.changes_at_poll[1], io.changes_at_poll[0]);  // the letter beeped, nothing drawn
  EXPECT_GT(io.changes_at_poll[2], io.changes_at_poll[1]);  // Home at the top beeps and redraws
  EXPECT_EQ(io.tones, (std::vector<RecordedTone>{short_beep, short_beep}));
}

TEST(Viewer, NobeepSilencesEveryKey) {
  ScriptedPlatform io;
  MessageList list = numbered_list(5);
  io.keys = "x" + down + home + esc;
  show_messages(io, list, 5, "NOBEEP");
  EXPECT_TRUE(io.tones.empty());
}

TEST(Viewer, LongLineWrapsAsTheScreenWrites) {
  ScriptedPlatform io;
  MessageList list = numbered_list(40);
  list.lines[1] = std::string(75, 'A') + "BCDEF";  // 80 characters from column 6
  io.keys = esc;
  show_messages(io, list, 40, "");
  EXPECT_EQ(io.screen.cell(4, 80).ch, 'A');
  std::string wrapped;
  for (int col = 1; col <= 5; ++col) wrapped += static_cast<char>(io.screen.cell(5, col).ch);
  EXPECT_EQ(wrapped, "BCDEF");
  EXPECT_EQ(window_line(io.screen, 2), "LINE 2");
}

TEST(Viewer, EachCallStartsAtTheTop) {
  ScriptedPlatform io;
  MessageList list = numbered_list(40);
  io.keys = end + esc;
  show_messages(io, list, 40, "");
  io.keys = esc;
  show_messages(io, list, 40, "");
  EXPECT_EQ(window_line(io.screen, 1), "LINE 1");
  EXPECT_EQ(io.screen.cell(4, 78), (Cell{down_arrow, 0, 7}));
}
