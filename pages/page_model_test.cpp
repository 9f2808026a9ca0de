#include "pages/page_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

const std::string mark_line = "\x18X" + std::string(78, ' ') + "X" + std::string(80, '\b');

std::string listing(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "LINE " + std::to_string(i) + "\r\n";
  return out;
}

// A sheet as text: each line's characters, then each character struck over a cell as
// "column:character".
using SheetText = std::vector<std::string>;

std::vector<SheetText> as_text(const std::vector<Sheet>& sheets) {
  std::vector<SheetText> out;
  for (const Sheet& sheet : sheets) {
    SheetText text;
    for (const PrintedLine& line : sheet.lines) {
      std::string row;
      for (char c : line.cells) row += cp437_to_utf8(static_cast<std::uint8_t>(c));
      for (const auto& [column, byte] : line.struck_over)
        row += " [" + std::to_string(column) + ":" + std::string(cp437_to_utf8(byte)) + "]";
      text.push_back(row);
    }
    out.push_back(text);
  }
  return out;
}

SheetText lines_of(int from, int to) {
  SheetText out;
  for (int i = from; i <= to; ++i) out.push_back("LINE " + std::to_string(i));
  return out;
}

SheetText joined(SheetText a, const SheetText& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct PageCase {
  const char* name;
  std::vector<std::string> pieces;  // the writes of the job, in order
  int lines_per_sheet;
  std::vector<SheetText> expected;
};

}  // namespace

TEST(PageModel, PrintsWhatALinePrinterPrints) {
  const std::string marks = "X" + std::string(78, ' ') + "X";
  const std::vector<PageCase> cases = {
      {"the mark line: two X in columns 1 and 80, no line end needed", {"\x18", mark_line.substr(1)}, 66, {{marks}}},
      {"a second mark line in the same job: its CAN drops the first, held in the printer",
       {mark_line, mark_line},
       66,
       {{marks}}},
      {"a listing with CR LF", {listing(1, 3)}, 66, {lines_of(1, 3)}},
      {"a listing longer than a sheet goes on on the next sheets",
       {listing(1, 45)},
       20,
       {lines_of(1, 20), lines_of(21, 40), lines_of(41, 45)}},
      {"a listing resumed after its line end failed: the line is written again behind itself",
       {listing(1, 11), "LINE 12", "LINE 12", "\r\n", listing(13, 14)},
       66,
       {joined(joined(lines_of(1, 11), {"LINE 12LINE 12"}), lines_of(13, 14))}},
      {"a listing resumed after its text was cut short: the line is written again behind it",
       {listing(1, 2), "LI", "LINE 3\r\n"},
       66,
       {joined(lines_of(1, 2), {"LILINE 3"})}},
      {"a listing started over: an empty line, then the whole list, across the perforation",
       {listing(1, 11), "\r\n", listing(1, 15)},
       20,
       {joined(joined(lines_of(1, 11), {""}), lines_of(1, 8)), lines_of(9, 15)}},
      {"form feeds: each starts a sheet; one at the end leaves no empty sheet", {"A\fB\f"}, 66, {{"A"}, {"B"}}},
      {"two form feeds send out a sheet with nothing on it", {"A\f\fB"}, 66, {{"A"}, {}, {"B"}}},
      {"a form feed also returns to column 1", {"   A\fB"}, 66, {{"   A"}, {"B"}}},
      {"a job of line ends alone prints nothing", {"\r\n\r\n"}, 66, {}},
      {"a line feed alone keeps the column", {"AB\nCD"}, 66, {{"AB", "  CD"}}},
      {"a carriage return prints over the same line", {"ABC\r__"}, 66, {{"ABC [1:_] [2:_]"}}},
      {"a backspace strikes the next character over the last", {"A\b_B\bB"}, 66, {{"AB [1:_]"}}},
      {"backspaces stop at column 1", {"\b\b\bA"}, 66, {{"A"}}},
      {"tabs stop every eight columns", {"\tA\tB", "\r\n1234567\tC"}, 66, {{"        A       B", "1234567 C"}}},
      {"a character past column 80 goes to the next line",
       {std::string(81, 'Z')},
       66,
       {{std::string(80, 'Z'), "Z"}}},
      {"CAN drops what came since the line was last printed", {"AB\rCD\x18" "E"}, 66, {{"AB [1:E]"}}},
      {"CAN drops the whole line held", {"ABC\x18" "D"}, 66, {{"D"}}},
      {"other control bytes and DEL print nothing", {std::string("A\0\a\x1b\x7f" "B", 6)}, 66, {{"AB"}}},
      {"code page 437 bytes are their characters", {"\x82\x84\xDA\xC4\xBF\xB0\xE1"}, 66, {{"éä┌─┐░ß"}}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageModel model(c.lines_per_sheet);
    for (const std::string& piece : c.pieces) model.feed(piece);
    EXPECT_EQ(as_text(model.finish()), c.expected);
  }
}

TEST(PageModel, EachJobStartsOnAFreshSheet) {
  PageModel model(66);
  model.feed("A\r\nB");
  ASSERT_EQ(model.finish().size(), 1u);
  model.feed("C");
  EXPECT_EQ(as_text(model.finish()), std::vector<SheetText>{{"C"}});
}
