#include "formdata/data_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "platform/scripted_platform.h"
#include "shell/shell_state.h"
#include "tests/support/temp_dir.h"

using namespace std::string_literals;

namespace {

const RecordedTone short_beep{196, 2};
const RecordedTone error_tone{196, 6};

std::string cells(const ScreenModel& screen, int row, int col, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += static_cast<char>(screen.cell(row, col + static_cast<int>(i)).ch);
  return out;
}

std::string form_of(int lines) {
  std::string out;
  for (int i = 1; i <= lines; ++i) out += "\r\n";
  return out;
}

struct CheckRun {
  TempDir dir;
  ScriptedPlatform io;
  ShellState state;
  CheckRun() {
    fill_builtin_tables(state.tables);
    state.job_mark = mark::not_set;
    io.record_snapshots = true;
  }
  void run(std::string keys) {
    io.keys = std::move(keys);
    start_data_check(state, io);
  }
  // The screen at the n-th key read.
  std::string snapshot_row(std::size_t n, int row) const {
    const std::string& text = io.snapshots.at(n);
    std::size_t start = 0;
    for (int i = 1; i < row; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
  }
};

}  // namespace

TEST(DataCheck, EscOnTheMathWarningReturnsWithoutTouchingTheFile) {
  CheckRun c;
  c.state.stage = "";
  c.state.messages.next_line = 42;
  c.run("\x1b");
  EXPECT_EQ(cells(c.io.screen, 7, 36, 7), "WARNING");
  EXPECT_EQ(row_foregrounds(c.io.screen, 7).substr(35, 7), "fffffff");
  EXPECT_EQ(cells(c.io.screen, 13, 16, 49), "MATH (F6) SHOULD BE PERFORMED PRIOR TO DATA CHECK");
  EXPECT_EQ(cells(c.io.screen, 14, 27, 28), "OR RESULT MAY BE INACCURATE.");
  EXPECT_EQ(cells(c.io.screen, 21, 12, 57), "Press <ESC> to end data check, any other key to continue.");
  EXPECT_EQ(row_foregrounds(c.io.screen, 13).substr(15, 49), std::string(49, '7'));
  // the standard beep, then 8 ticks before the key is read
  EXPECT_EQ(c.io.tones, std::vector<RecordedTone>{ScriptedPlatform::standard_beep_tone});
  EXPECT_EQ(c.io.ticks_waited, 8);
  EXPECT_EQ(c.state.stage, "");
  EXPECT_EQ(c.state.messages.next_line, 42);
}

TEST(DataCheck, NobeepSkipsTheStandardBeepAndItsWait) {
  CheckRun c;
  c.state.options = "NOBEEP";
  c.run("\x1b");
  EXPECT_TRUE(c.io.tones.empty());
  EXPECT_EQ(c.io.ticks_waited, 0);
}

TEST(DataCheck, TheScanCodeOfAFunctionKeyReachesThePrompt) {
  CheckRun c;
  c.dir.write("PX.SAV", form_of(344));
  c.run("\0;\x1b\x1b"s);  // F1 at the warning: its NUL goes on, its ";" beeps in the prompt
  EXPECT_EQ(c.io.tones, (std::vector<RecordedTone>{ScriptedPlatform::standard_beep_tone, short_beep}));
  EXPECT_EQ(c.io.keys, "");
  EXPECT_EQ(c.state.stage, stage::other_place);
}

TEST(DataCheck, LoadsTheFormAndStartsANewMessageList) {
  CheckRun c;
  c.dir.write("PX.SAV", "01\r\n02\r\n03\r\n");
  c.state.messages.lines[900] = "old";
  c.state.messages.next_line = 901;
  // a channel left open by an earlier attempt is closed first
  c.dir.write("OTHER", "x");
  c.io.open_input("OTHER", form_channel);
  c.run("x\r\r");
  EXPECT_EQ(c.state.form.field(1), "01");
  EXPECT_EQ(c.state.form.field(3), "03");
  EXPECT_EQ(c.state.stage, stage::other_place);
  EXPECT_EQ(c.state.identification_line, data_check_identification);
  EXPECT_EQ(c.state.makers_notice, data_check_notice);
  EXPECT_EQ(c.state.messages.lines[1], "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW");
  EXPECT_EQ(c.state.messages.lines[900], "");
  EXPECT_GE(c.state.messages.next_line, 5);
  // the form file is closed again
  c.io.open_input("PX.SAV", form_channel);
}

TEST(DataCheck, AMissingFormIsReportedAndTheCheckGoesOnWithEmptyFields) {
  CheckRun c;
  c.state.form.fields[12] = "from an earlier load";
  c.run("x\x1b\x1b" "y");
  ASSERT_EQ(c.io.snapshots.size(), 4u);
  EXPECT_NE(c.snapshot_row(3, 8).find("   DEVICE/FILE PX.SAV IS NOT READY.  "), std::string::npos);
  EXPECT_NE(c.snapshot_row(3, 15).find("   ERROR CODE IS  53 :        FILE NOT FOUND  "), std::string::npos);
  EXPECT_EQ(c.io.tones.back(), error_tone);
  EXPECT_EQ(c.state.reported_name, "PX.SAV");
  EXPECT_EQ(c.state.stage, stage::other_place);
  EXPECT_EQ(c.state.form.field(12), "");
  EXPECT_EQ(c.state.messages.lines[3], "      ACTUAL BXQ OR BXQ CONTINUATION FORM");
}

TEST(DataCheck, EscOnTheErrorScreenOfTheLoadEndsTheProgram) {
  CheckRun c;
  EXPECT_THROW(c.run("x\x1b\x1b\x1b"), ProgramEnd);
}

TEST(DataCheck, CheckingScreens) {
  ScriptedPlatform io;
  io.set_colours(0, 7);
  show_checking_screen(io);
  EXPECT_EQ(cells(io.screen, 13, 33, 13), "CHECKING DATA");
  EXPECT_EQ(row_foregrounds(io.screen, 13).substr(32, 13), std::string(13, 'v'));  // 31: blinking white
  EXPECT_EQ(cells(io.screen, 15, 33, 12), " PLEASE WAIT");
  EXPECT_EQ(row_foregrounds(io.screen, 15).substr(32, 12), std::string(12, '7'));
  EXPECT_EQ(cells(io.screen, 17, 6, 70), std::string(70, ' '));

  show_continuation_checking_screen(io);
  EXPECT_EQ(cells(io.screen, 13, 33, 13), "CHECKING DATA");
  EXPECT_EQ(cells(io.screen, 15, 33, 12), " PLEASE WAIT");
  EXPECT_EQ(cells(io.screen, 17, 24, 33), "NOTE, THIS IS A CONTINUATION FORM");
  EXPECT_EQ(row_foregrounds(io.screen, 17).substr(23, 33), std::string(33, '7'));
  EXPECT_EQ(io.screen.cursor_row(), 18);
  EXPECT_EQ(io.screen.cursor_col(), 1);
}
