#include "datacheck/warning_level_prompt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixed_of.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"

using namespace std::string_literals;

namespace {

const RecordedTone short_beep{196, 2};
const std::string blank_row(70, ' ');
const std::string ask_line = "ENTER THE HOUR VALUE THAT WILL TRIGGER A WARNING.";
const std::string default_line = "(PRESSING <ESC> WILL SELECT THE DEFAULT VALUE OF 8.00 HOURS)";
const std::string instructions_1 = "Press <ESC> to resume data check, any numeric or the decimal ";
const std::string instructions_2 = "    key to enter the value, <ENTER> to accept the value.      ";

// The prompt screen, then the keys one by one (a NUL and the next character as one key).
struct PromptRun {
  ScriptedPlatform io;
  WarningLevelPrompt prompt;
  bool accepted = false;

  explicit PromptRun(const std::string& keys, const std::string& options = "") {
    show_warning_level_prompt(prompt, io);
    for (std::size_t i = 0; i < keys.size() && !accepted;) {
      std::size_t n = keys[i] == '\0' ? 2 : 1;
      accepted = handle_warning_level_key(prompt, io, options, std::string_view(keys).substr(i, n));
      i += n;
    }
  }
  std::string text(int row, int col, std::size_t length) const {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += static_cast<char>(io.screen.cell(row, col + static_cast<int>(i)).ch);
    return out;
  }
  int beeps() const { return static_cast<int>(io.tones.size()); }
};

struct Shown {
  int row, col;
  std::string text;
};

// What the screen shows in each state, besides the rows a case names itself.
std::vector<Shown> screen_of(PromptState state) {
  switch (state) {
    case PromptState::entry:
      return {{10, 16, ask_line}, {14, 11, default_line}, {15, 6, blank_row}, {16, 6, blank_row},
              {20, 11, instructions_1}, {21, 11, instructions_2}};
    case PromptState::error:
      return {{14, 11, std::string(26, ' ') + "ERROR" + std::string(30, ' ')},
              {15, 6, std::string(15, ' ') + "THE HOUR VALUE CANNOT EXCEED 24 HOURS " + std::string(17, ' ')},
              {16, 6, blank_row}, {17, 11, default_line}, {12, 36, "       "}};
    case PromptState::confirm_value:
      return {{10, 6, std::string(6, ' ') + "THE HOUR VALUE THAT WILL TRIGGER A WARNING WILL BE SET TO" + "       "},
              {14, 11, std::string(26, ' ') + "HOURS" + std::string(29, ' ')},
              {15, 6, blank_row},
              {16, 6, "     " + default_line + "     "},
              {17, 11, std::string(60, ' ')},
              {20, 6, blank_row},
              {21, 6, "           Press <ENTER> to accept, any other key to change.        "}};
    case PromptState::confirm_default:
      return {{10, 6, blank_row}, {12, 20, "THE DEFAULT VALUE 8.00 HOURS WILL BE USED.        "},
              {14, 6, blank_row}, {15, 6, blank_row}, {16, 6, blank_row}, {17, 6, blank_row},
              {20, 13, "    Press <ESC> to select default value and continue"},
              {21, 13, "          data check, any other key to change."}};
  }
  return {};
}

}  // namespace

TEST(WarningLevelPrompt, KeySequences) {
  struct Case {
    const char* name;
    std::string keys;
    PromptState state;
    std::string entry;                // in the entry state: the entry text shown from column 37
    std::optional<double> value;      // the proposed value, or the accepted one
    bool accepted = false;
    int beeps = 0;
    std::vector<Shown> rows = {};     // rows of this case besides the state's own
  } cases[] = {
      // entry state
      {"prompt screen", "", PromptState::entry, "", {}},
      {"digits", "125", PromptState::entry, "125", {}},
      {"a sixth digit pushes out the first", "123456", PromptState::entry, "23456", {}},
      {"backspace after six digits", "123456\b", PromptState::entry, "2345", {}},
      {"backspace on an empty entry", "\b\b", PromptState::entry, "", {}},
      {"second point beeps", "1.5.", PromptState::entry, "1.5", {}, false, 1},
      {"a pushed-out point allows another", "1.23456.", PromptState::entry, "3456.", {}},
      {"other key beeps", "x", PromptState::entry, "", {}, false, 1},
      {"an extended key is one key", "\0;"s, PromptState::entry, "", {}, false, 1},
      // confirm-value state
      {"enter on an empty entry proposes 0", "\r", PromptState::confirm_value, "", 0, false, 0,
       {{12, 36, "  0.00 "}}},
      {"a lone point proposes 0", ".\r", PromptState::confirm_value, "", 0},
      {"twelve and a half", "12.5\r", PromptState::confirm_value, "", 12.5, false, 0, {{12, 36, " 12.50 "}}},
      {"eight", "8\r", PromptState::confirm_value, "", 8, false, 0, {{12, 36, "  8.00 "}}},
      {"24 is allowed", "24\r", PromptState::confirm_value, "", 24},
      {"enter accepts 0", "\r\r", PromptState::confirm_value, "", 0, true},
      {"enter accepts 24", "24\r\r", PromptState::confirm_value, "", 24, true},
      {"four decimals kept, two shown", "7.125\r", PromptState::confirm_value, "", 7.125, false, 0,
       {{12, 36, "  7.13 "}}},
      {"accepts all four decimals", "7.125\r\r", PromptState::confirm_value, "", 7.125, true},
      {"esc on the value screen leads to the default screen", "5\r\x1b", PromptState::confirm_default, "", 8},
      {"a digit starts a new entry", "5\r7", PromptState::entry, "7", {}, false, 0, {{12, 36, " 7     "}}},
      {"a point starts a new entry", "5\r.", PromptState::entry, ".", {}},
      {"backspace leaves an empty entry", "5\r\b", PromptState::entry, "", {}, false, 0, {{12, 6, std::string(30, ' ')}}},
      {"other key on the value screen beeps in the entry", "5\rx", PromptState::entry, "", {}, false, 1},
      {"an extended key on the value screen", "5\r\0H"s, PromptState::entry, "", {}, false, 1},
      // error state
      {"above 24", "24.01\r", PromptState::error, "", 24.01, false, 1},
      {"99999", "99999\r", PromptState::error, "", 99999, false, 1},
      {"a digit after the error", "24.01\r5", PromptState::entry, "5", {}, false, 1, {{17, 6, blank_row}}},
      {"enter after the error proposes 0", "24.01\r\r", PromptState::confirm_value, "", 0, false, 1},
      {"esc after the error", "24.01\r\x1b", PromptState::confirm_default, "", 8, false, 1},
      {"backspace after the error", "24.01\r\b", PromptState::entry, "", {}, false, 1, {{17, 6, blank_row}}},
      {"other key after the error", "24.01\rx", PromptState::entry, "", {}, false, 2},
      // confirm-default state
      {"esc proposes the default", "\x1b", PromptState::confirm_default, "", 8},
      {"esc accepts the default", "12\x1b\x1b", PromptState::confirm_default, "", 8, true},
      {"enter on the default screen proposes 0", "\x1b\r", PromptState::confirm_value, "", 0},
      {"a digit on the default screen", "\x1b" "5", PromptState::entry, "5", {}, false, 0, {{12, 6, "              "}}},
      {"backspace on the default screen", "\x1b\b", PromptState::entry, "", {}},
      {"other key on the default screen", "\x1bx", PromptState::entry, "", {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromptRun run(c.keys);
    EXPECT_EQ(run.accepted, c.accepted);
    EXPECT_EQ(run.prompt.state, c.state);
    EXPECT_EQ(run.beeps(), c.beeps);
    EXPECT_EQ(run.io.tones, std::vector<RecordedTone>(static_cast<std::size_t>(c.beeps), short_beep));
    if (c.value) {
      EXPECT_EQ(run.prompt.proposed, fixed_of(*c.value));
    }
    if (c.state == PromptState::entry) {
      EXPECT_EQ(run.prompt.entry, c.entry);
      EXPECT_EQ(run.prompt.count, static_cast<int>(c.entry.size()));
      EXPECT_EQ(run.text(12, 36, 7), " " + c.entry + std::string(6 - c.entry.size(), ' '));
      EXPECT_EQ(row_backgrounds(run.io.screen, 12).substr(35, 7), "7777777");
    }
    if (c.state == PromptState::error) {
      EXPECT_EQ(run.prompt.entry, "");
    }
    std::vector<Shown> rows = screen_of(c.state);
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    for (const Shown& s : rows) EXPECT_EQ(run.text(s.row, s.col, s.text.size()), s.text) << "row " << s.row;
  }
}

TEST(WarningLevelPrompt, Colours) {
  PromptRun entry("12");
  EXPECT_EQ(row_foregrounds(entry.io.screen, 12).substr(35, 7), "0000000");
  EXPECT_EQ(row_foregrounds(entry.io.screen, 10).substr(15, 49), std::string(49, '7'));

  PromptRun error("25\r");
  EXPECT_EQ(row_foregrounds(error.io.screen, 14).substr(10, 61), std::string(61, 'f'));
  EXPECT_EQ(row_foregrounds(error.io.screen, 15).substr(20, 38), std::string(38, '7'));

  PromptRun value("5\r");
  EXPECT_EQ(row_backgrounds(value.io.screen, 12).substr(35, 7), "7777777");
  EXPECT_EQ(row_foregrounds(value.io.screen, 14).substr(10, 60), std::string(60, '7'));

  // the default text overwrites the entry field in 7 on 0
  PromptRun fallback("\x1b");
  EXPECT_EQ(row_backgrounds(fallback.io.screen, 12).substr(19, 50), std::string(50, '0'));
  EXPECT_EQ(row_foregrounds(fallback.io.screen, 12).substr(19, 50), std::string(50, '7'));
}

TEST(WarningLevelPrompt, NobeepSilencesTheBeeps) {
  PromptRun run("x1..\b\b25\r", "NOBEEP");
  EXPECT_EQ(run.prompt.state, PromptState::error);
  EXPECT_TRUE(run.io.tones.empty());
}

TEST(WarningLevelPrompt, AskReadsKeysUntilAccepted) {
  ScriptedPlatform io;
  io.keys = "\0;30\r24\r\rZ"s;
  EXPECT_EQ(ask_warning_level(io, ""), whole(24));
  EXPECT_EQ(io.keys, "Z");
  EXPECT_EQ(io.tones, (std::vector<RecordedTone>{short_beep, short_beep}));  // the F1 and the error

  io.keys = "\x1b\x1b";
  EXPECT_EQ(ask_warning_level(io, ""), default_warning_level);
}
