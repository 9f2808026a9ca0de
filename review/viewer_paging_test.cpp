#include "review/viewer_paging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

constexpr Direction to_start = Direction::towards_start, to_end = Direction::towards_end;

struct PagingCase {
  const char* name;
  int line_count;  // raised to a full window by first_view
  int top;
  std::string_view key;
  int new_top;
  Direction direction;
  bool beep;
};

const std::vector<PagingCase> paging_cases = {
    // A short list fills one window that cannot move: every key beeps, and says which way.
    {"short Down", 5, 1, key::down, 1, to_end, true},
    {"short Up", 5, 1, key::up, 1, to_start, true},
    {"short PgDn", 5, 1, key::page_down, 1, to_end, true},
    {"short Enter", 5, 1, key::enter, 1, to_end, true},
    {"short PgUp", 5, 1, key::page_up, 1, to_start, true},
    {"short End", 5, 1, key::end, 1, to_end, true},
    {"short Home", 5, 1, key::home, 1, to_start, true},
    // One line at a time, stopping at either end.
    {"Down", 40, 1, key::down, 2, to_end, false},
    {"Down onto the last page", 40, 23, key::down, 24, to_end, false},
    {"Down on the last page", 40, 24, key::down, 24, to_end, true},
    {"Up", 40, 2, key::up, 1, to_start, false},
    {"Up at the top", 40, 1, key::up, 1, to_start, true},
    // A page at a time; the last page ends with the list and beeps only once it is shown.
    {"PgDn", 40, 1, key::page_down, 18, to_end, false},
    {"Enter is PgDn", 40, 1, key::enter, 18, to_end, false},
    {"PgDn short of a page aligns to the end", 40, 18, key::page_down, 24, to_end, false},
    {"PgDn on the last page", 40, 24, key::page_down, 24, to_end, true},
    {"PgDn onto exactly the last page", 34, 1, key::page_down, 18, to_end, false},
    {"PgDn a line before the last page", 35, 1, key::page_down, 18, to_end, false},
    {"PgDn from the page before the last", 35, 18, key::page_down, 19, to_end, false},
    {"PgDn with one line more than a window", 18, 1, key::page_down, 2, to_end, false},
    {"PgUp", 40, 24, key::page_up, 7, to_start, false},
    {"PgUp onto the first page", 40, 18, key::page_up, 1, to_start, false},
    {"PgUp from the first page's last line", 40, 17, key::page_up, 1, to_start, false},
    {"PgUp short of a page goes to the top", 40, 10, key::page_up, 1, to_start, false},
    {"PgUp a line below the top", 40, 2, key::page_up, 1, to_start, false},
    {"PgUp at the top", 40, 1, key::page_up, 1, to_start, true},
    // The ends of the list.
    {"End", 40, 1, key::end, 24, to_end, false},
    {"End a line before the last page", 40, 23, key::end, 24, to_end, false},
    {"End on the last page", 40, 24, key::end, 24, to_end, true},
    {"Home", 40, 12, key::home, 1, to_start, false},
    {"Home at the top", 40, 1, key::home, 1, to_start, true},
    {"the longest list", 900, 884, key::end, 884, to_end, true},
};

}  // namespace

TEST(ViewerPaging, KeysGiveTheNewViewAndTheBeep) {
  for (const PagingCase& c : paging_cases) {
    SCOPED_TRACE(c.name);
    View view = first_view(c.line_count);
    view.top = c.top;
    // The direction before the key never matters.
    for (Direction before : {to_start, to_end}) {
      view.direction = before;
      std::optional<PageTurn> turn = turn_page(view, c.key);
      ASSERT_TRUE(turn.has_value());
      EXPECT_EQ(turn->view, (View{view.line_count, c.new_top, c.direction}));
      EXPECT_EQ(turn->beep, c.beep);
    }
  }
}

TEST(ViewerPaging, TheFirstViewIsAFullWindowFromTheTop) {
  EXPECT_EQ(first_view(0), (View{window_lines, 1, to_start}));
  EXPECT_EQ(first_view(5), (View{window_lines, 1, to_start}));
  EXPECT_EQ(first_view(40), (View{40, 1, to_start}));
  EXPECT_EQ(first_view(40).last(), 17);
  EXPECT_EQ(first_view(40).last_top(), 24);
}

TEST(ViewerPaging, OtherKeysDoNotPage) {
  View view = first_view(40);
  view.top = 12;
  for (std::string_view other : {key::esc, std::string_view("x"), std::string_view("P"), std::string_view("\0", 1),
                                 std::string_view("\0K", 2), std::string_view("\0M", 2), std::string_view("\0P\0P", 4)}) {
    SCOPED_TRACE(std::string(other));
    EXPECT_FALSE(turn_page(view, other).has_value());
  }
}
