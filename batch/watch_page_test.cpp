/*
 * Checks watch_page against whole expected pages, put together from numbered lines and the closing
 * note. Each case varies the window, the width of the lines or their bytes.
 */
#include "batch/watch_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Repeats the page's own wording, so a change to it must be made in both places.
std::string note(int hidden) {
  return "-- " + std::to_string(hidden) + (hidden == 1 ? " more line" : " more lines") +
         " below; a taller window shows them from the next check on --\n";
}

std::vector<std::string> numbered(int count, std::size_t length = 5) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(std::string(length - 1, ' ') + char('0' + i % 10));
  return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += lines[i] + "\n";
  return text;
}

}  // namespace

// A page holds what fits the window, a long line taking the rows it wraps onto, and the last
// row tells what is left out.
TEST(WatchPage, HoldsWhatFitsTheWindowAndTellsWhatIsLeftOut) {
  std::vector<std::string> ten = numbered(10), wide = numbered(4, 100);
  std::vector<std::string> glyphs(3, "");
  // The empty lines around it take a row each, so the three lines just fill three rows.
  for (int i = 0; i < 80; ++i) glyphs[1] += "\u2588";  // 80 characters of three bytes each: one row
  struct Case {
    const char* name;
    const std::vector<std::string>& lines;
    WindowSize window;
    std::string page;
  } cases[] = {
      {"as many lines as rows", ten, {10, 80}, joined(ten, 10)},
      {"a size the terminal does not tell", ten, {0, 0}, joined(ten, 10)},
      {"more lines than rows", ten, {5, 80}, joined(ten, 4) + note(6)},
      {"one line more than rows", ten, {9, 80}, joined(ten, 8) + note(2)},
      {"wide lines take two rows each", wide, {5, 80}, joined(wide, 2) + note(2)},
      {"wide lines on a wide window", wide, {4, 100}, joined(wide, 4)},
      {"a character of several bytes takes one column", glyphs, {3, 80}, joined(glyphs, 3)},
      {"a window of one row", ten, {1, 80}, note(10)},
  };
  // For the wide lines, 100 characters on 80 columns take two rows: two lines and the note fill
  // the five rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(watch_page(c.lines, c.window), c.page);
  }
}
