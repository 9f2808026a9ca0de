#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/support/screen_text.h"

TEST(ScreenModel, EightiethCharacterMovesToNextRow) {
  ScreenModel s;
  s.move_cursor(3, 79);
  s.write_text("ab");
  EXPECT_EQ(s.cell(3, 79).ch, 'a');
  EXPECT_EQ(s.cell(3, 80).ch, 'b');
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_col(), 1);
  s.end_line();
  EXPECT_EQ(s.cursor_row(), 5);
}

TEST(ScreenModel, EndLineOnLastRowScrollsEverythingUp) {
  ScreenModel s;
  s.move_cursor(1, 1);
  s.write_text("top");
  s.move_cursor(25, 1);
  s.write_text("bottom");
  s.end_line();
  EXPECT_EQ(row_text(s, 24).substr(0, 6), "bottom");
  EXPECT_EQ(row_text(s, 25), std::string(80, ' '));
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(row_text(s, 1).substr(0, 3), "   ");
}

TEST(ScreenModel, CellsKeepBytesAndColours) {
  ScreenModel s;
  s.set_colours(blinking_heading);
  s.move_cursor(2, 2);
  s.write_text("\x1b\xB0");
  EXPECT_EQ(s.cell(2, 2).ch, 0x1b);
  EXPECT_EQ(s.cell(2, 2).fg, 31);
  EXPECT_EQ(row_text(s, 2).substr(1, 6), "\u2190\u2591");
  EXPECT_EQ(row_foregrounds(s, 2).substr(0, 3), "7vv");
}

TEST(ScreenModel, OutOfRangeArgumentsRaiseIllegalFunctionCall) {
  ScreenModel s;
  for (auto [row, col] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    try {
      s.move_cursor(row, col);
      ADD_FAILURE() << row << "," << col;
    } catch (const Failure& f) {
      EXPECT_EQ(f.code, failure_code::illegal_function_call);
    }
  }
}

TEST(Cp437, EveryByteHasOnePrintableCharacter) {
  for (int b = 0; b < 256; ++b) {
    char32_t cp = cp437_code_point(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0)) << b;
  }
}
