#include "review/file_name_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/text.h"
#include "tests/support/golden_screen.h"
#include "tests/support/scripted_platform.h"

namespace {

using namespace std::string_literals;

const RecordedTone short_beep{196, 2};

struct Entry {
  ScriptedPlatform io;
  std::string name = "OLD";
  CancelMark cancel_mark = CancelMark::cancelled;
  explicit Entry(std::string keys, const std::string& options = "") {
    io.keys = std::move(keys);
    enter_file_name(io, name, options, cancel_mark);
  }
  // The entry field, row 14 from column 6, over its 69 columns.
  std::string field() const {
    std::string text;
    for (int col = 6; col < 6 + 69; ++col) text += static_cast<char>(io.screen.cell(14, col).ch);
    return right_trim(text);
  }
};

struct EntryCase {
  const char* name;
  std::string keys;
  std::string expected;
  CancelMark cancel_mark;
  std::size_t beeps;
};

const std::vector<EntryCase> entry_cases = {
    {"drive, colon and extension in capitals", "a:msgs.txt\r", "A:MSGS.TXT", CancelMark::entered, 0},
    {"path characters", "(){}@#$%^&!-_'/~\\:09\r", "(){}@#$%^&!-_'/~\\:09", CancelMark::entered, 0},
    {"second full stop refused", "a.b.c\r", "A.BC", CancelMark::entered, 1},
    {"space comma asterisk question mark refused", "a ,*?b\r", "AB", CancelMark::entered, 4},
    {"extended keys beep as one key", "a\0P\0;b\r"s, "AB", CancelMark::entered, 2},
    {"code page letters are upper-cased but refused", "\x82x\r", "X", CancelMark::entered, 1},
    {"Enter on an empty field", "\r", "", CancelMark::entered, 0},
    {"Esc cancels and empties the name", "abc\x1b", "", CancelMark::cancelled, 0},
    {"Backspace shortens from the end", "abc\b\bd\r", "AD", CancelMark::entered, 0},
    {"Backspace on an empty field", "\b\b\bx\r", "X", CancelMark::entered, 0},
    {"full stop can be typed again after Backspace", "a.\b.\r", "A.", CancelMark::entered, 0},
};

}  // namespace

TEST(FileNameEntry, AcceptsPathCharactersInUpperCase) {
  for (const EntryCase& c : entry_cases) {
    SCOPED_TRACE(c.name);
    Entry e(c.keys);
    EXPECT_TRUE(e.io.keys.empty());
    EXPECT_EQ(e.name, c.expected);
    EXPECT_EQ(e.cancel_mark, c.cancel_mark);
    EXPECT_EQ(e.io.tones, std::vector<RecordedTone>(c.beeps, short_beep));
    if (c.cancel_mark == CancelMark::entered) {
      EXPECT_EQ(e.field(), c.expected);
    }
  }
}

TEST(FileNameEntry, KeepsTheLastSixtyNineCharacters) {
  std::string typed;
  for (int i = 0; i < 70; ++i) typed += static_cast<char>('A' + i % 26);
  Entry e(typed + "\r");
  EXPECT_EQ(e.name, typed.substr(1));
  EXPECT_EQ(e.field(), typed.substr(1));

  Entry shortened(typed + "\b\b\r");
  EXPECT_EQ(shortened.name, typed.substr(1, 67));
  EXPECT_EQ(shortened.field(), typed.substr(1, 67));
}

TEST(FileNameEntry, DrawsThePromptAndTheField) {
  Entry e("ab\r");
  // The field is black on white over 69 columns from column 6; the colours are 7 on 0 after.
  EXPECT_TRUE(matches_golden(e.io.screen, "review/golden/file_name_entry.screen"));
}

TEST(FileNameEntry, NobeepSilencesRefusedKeys) {
  Entry e("a..*\0P\r"s, "NOBEEP");
  EXPECT_EQ(e.name, "A.");
  EXPECT_TRUE(e.io.tones.empty());
}

TEST(FileNameEntry, AnEmptyPollIsIgnoredSilently) {
  // A platform whose keyboard is empty at every other poll.
  class SlowKeyboard : public ScriptedPlatform {
   public:
    bool empty_next = true;
    std::string poll_key() override {
      empty_next = !empty_next;
      return empty_next ? std::string() : ScriptedPlatform::poll_key();
    }
  } io;
  io.keys = "ab\r";
  std::string name;
  CancelMark cancel_mark;
  enter_file_name(io, name, "", cancel_mark);
  EXPECT_EQ(name, "AB");
  EXPECT_TRUE(io.tones.empty());
}
