#include "datacheck/data_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "screens/run_state.h"
#include "tests/support/golden_screen.h"
#include "tests/support/saved_form.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"

using namespace std::string_literals;

namespace {

const RecordedTone short_beep{196, 2};
const RecordedTone error_tone{196, 6};

std::string form_of(int lines) { return saved_form(lines, {}); }

// Keys that leave the viewer, then copy the list to OUT.TXT from the review menu and leave it.
const std::string leave_viewer = "\x1b";
const std::string copy_and_leave = "COUT.TXT\r\x1b";

// The lines of a copied list, without their CR LF.
std::vector<std::string> copied_lines(const TempDir& dir) {
  std::string text = dir.read("OUT.TXT");
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool shows(const std::string& screen, std::string_view text) { return screen.find(text) != std::string::npos; }
const std::string_view viewer_prompt = "Pgup/Pgdown Home/End or <ESC> to end error msg display.";
const std::string_view review_menu_line = "M TO DISPLAY ERROR MESSAGES ON SCREEN";

struct CheckRun {
  TempDir dir;
  ScriptedPlatform io;
  RunState state;
  CheckRun() {
    fill_builtin_tables(state.tables);
    state.job_mark = JobMark::data_check;
    io.record_snapshots = true;
  }
  void run(std::string keys) {
    io.keys = std::move(keys);
    start_data_check(state, io);
  }
  // The screen at the n-th key read.
  std::string snapshot_row(std::size_t n, int row) const { return ::snapshot_row(io.snapshots.at(n), row); }
};

}  // namespace

TEST(DataCheck, EscOnTheMathWarningReturnsWithoutTouchingTheFile) {
  CheckRun c;
  c.state.stage = Stage::none;
  c.state.messages.next_line = 42;
  c.run("\x1b");
  // WARNING in bright white, the rest in light grey
  EXPECT_TRUE(matches_golden(c.io.screen, "datacheck/golden/math_warning.screen"));
  // the standard beep, then 8 ticks before the key is read
  EXPECT_EQ(c.io.tones, std::vector<RecordedTone>{ScriptedPlatform::standard_beep_tone});
  EXPECT_EQ(c.io.ticks_waited, 8);
  EXPECT_EQ(c.state.stage, Stage::none);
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
  c.run("\0;\x1b\x1b"s + leave_viewer + "\x1b");  // F1 at the warning: its NUL goes on, its ";" beeps
  EXPECT_EQ(c.io.tones, (std::vector<RecordedTone>{ScriptedPlatform::standard_beep_tone, short_beep}));
  EXPECT_EQ(c.io.keys, "");
}

TEST(DataCheck, LoadsTheFormAndStartsANewMessageList) {
  CheckRun c;
  c.dir.write("PX.SAV", "01\r\n02\r\n03\r\n");
  c.state.messages.lines[900] = "old";
  c.state.messages.next_line = 901;
  // a channel left open by an earlier attempt is closed first
  c.dir.write("OTHER", "x");
  c.io.channels.open_input("OTHER", form_channel);
  c.run("x\r\r" + leave_viewer + copy_and_leave);
  EXPECT_EQ(c.state.form.field(1), "01");
  EXPECT_EQ(c.state.form.field(3), "03");
  EXPECT_EQ(c.state.identification_line, data_check_identification);
  EXPECT_EQ(c.state.makers_notice, data_check_notice);
  EXPECT_EQ(c.state.messages.lines[1], "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW");
  EXPECT_EQ(c.state.messages.lines[900], "");
  // the form file is closed again
  c.io.channels.open_input("PX.SAV", form_channel);
  // the viewer, then the review menu, with the list up to its last message
  ASSERT_GE(c.io.snapshots.size(), 5u);
  EXPECT_TRUE(shows(c.io.snapshots[3], viewer_prompt));
  EXPECT_TRUE(shows(c.io.snapshots[4], review_menu_line));
  int last_line = c.state.messages.next_line - 2;
  EXPECT_GT(last_line, 3);  // a main form always gets warnings
  std::vector<std::string> copied = copied_lines(c.dir);
  ASSERT_EQ(copied.size(), static_cast<std::size_t>(last_line));
  EXPECT_EQ(copied.back(), c.state.messages.lines[static_cast<std::size_t>(last_line)]);
  EXPECT_EQ(c.state.messages.lines[static_cast<std::size_t>(last_line) + 1], std::string(70, ' '));
}

TEST(DataCheck, TheFormIsLoadedWhateverCaseItsNameWasSavedIn) {
  struct Case {
    std::vector<std::string> on_disk;
    std::string loaded;  // the exact name, else the first in byte order
  };
  const std::vector<Case> cases = {
      {{"px.sav"}, "px.sav"}, {{"Px.Sav"}, "Px.Sav"}, {{"px.sav", "PX.SAV"}, "PX.SAV"}, {{"px.sav", "Px.Sav"}, "Px.Sav"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.loaded);
    CheckRun c;
    for (const std::string& name : k.on_disk) c.dir.write(name, name + "\r\n02\r\n03\r\n");
    c.run("x\r\r" + leave_viewer + "\x1b");
    EXPECT_EQ(c.state.form.field(1), k.loaded);
    EXPECT_EQ(c.state.form.field(3), "03");
    EXPECT_EQ(c.io.tones, std::vector<RecordedTone>{ScriptedPlatform::standard_beep_tone});  // no error screen
  }
}

TEST(DataCheck, ACorrectContinuationFormShowsTheHeaderAlone) {
  CheckRun c;
  c.dir.write("PX.SAV", saved_form(810, assignment_date_fields));
  c.run("x\x1b\x1b" + leave_viewer + copy_and_leave);
  EXPECT_EQ(c.state.messages.next_line, 5);
  EXPECT_EQ(copied_lines(c.dir), (std::vector<std::string>{"NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW",
                                                           "      REFER TO THE DATE OF SERVICE LINE NUMBER ON THE",
                                                           "      ACTUAL BXQ OR BXQ CONTINUATION FORM"}));
}

TEST(DataCheck, AFullListLeadsToTheOverflowScreenAndTheReviewMenuWithNineHundredLines) {
  CheckRun c;
  c.dir.write("PX.SAV", overflowing_continuation_form());
  c.run("x\x1b\x1b" "\x1b" + copy_and_leave);  // Esc on the overflow screen counts as any key
  ASSERT_GE(c.io.snapshots.size(), 5u);
  EXPECT_TRUE(shows(c.io.snapshots[3], "THE NUMBER OF LINES OF ERROR MESSAGES FOUND IN YOUR FORM EXCEED 900 "));
  EXPECT_TRUE(shows(c.io.snapshots[4], review_menu_line));  // no viewer first
  EXPECT_EQ(c.io.tones.back(), short_beep);
  std::vector<std::string> copied = copied_lines(c.dir);
  ASSERT_EQ(copied.size(), 900u);
  EXPECT_EQ(copied[4], "ERROR: THE HOURS (X) IN THE PRE-TRIAL HEARING");
  EXPECT_EQ(copied[899], c.state.messages.lines[900]);
  EXPECT_NE(copied[899], "");
}

TEST(DataCheck, ANumberTooLargeEndsTheProgramAfterTheErrorScreen) {
  CheckRun c;
  std::map<int, std::string> fields = assignment_date_fields;
  fields[803] = "1E300";
  c.dir.write("PX.SAV", saved_form(810, fields));
  EXPECT_THROW(c.run("x\x1b\x1b" "yz"), ProgramEnd);
  ASSERT_EQ(c.io.snapshots.size(), 5u);
  EXPECT_TRUE(shows(c.io.snapshots[3], "ERROR CODE IS  6 :            UNKNOWN ERROR"));
  EXPECT_TRUE(shows(c.io.snapshots[3], "DEVICE/FILE BEGIN IS NOT READY."));
  EXPECT_TRUE(shows(c.io.snapshots[4], "BXQ FORM INTERNAL ERROR, NOTIFY SUPPORT, PRESS ANY KEY"));
}

TEST(DataCheck, AMissingFormIsReportedAndTheCheckGoesOnWithEmptyFields) {
  CheckRun c;
  c.state.form.fields[12] = "from an earlier load";
  c.run("x\x1b\x1b" "y" + leave_viewer + "\x1b");
  ASSERT_GE(c.io.snapshots.size(), 4u);
  EXPECT_NE(c.snapshot_row(3, 8).find("   DEVICE/FILE PX.SAV IS NOT READY.  "), std::string::npos);
  EXPECT_NE(c.snapshot_row(3, 15).find("   ERROR CODE IS  53 :        FILE NOT FOUND  "), std::string::npos);
  EXPECT_EQ(c.io.tones.back(), error_tone);
  EXPECT_EQ(c.state.reported_name, "PX.SAV");
  EXPECT_EQ(c.state.form.field(12), "");
  EXPECT_EQ(c.state.messages.lines[3], "      ACTUAL BXQ OR BXQ CONTINUATION FORM");
}

TEST(DataCheck, EscOnTheErrorScreenOfTheLoadEndsTheProgram) {
  CheckRun c;
  EXPECT_THROW(c.run("x\x1b\x1b\x1b"), ProgramEnd);
}

TEST(DataCheck, CheckingScreens) {
  ScriptedPlatform io;
  io.set_colours(inverse_text);
  show_checking_screen(io);
  // CHECKING DATA blinks in bright white (31 on 0).
  EXPECT_TRUE(matches_golden(io.screen, "datacheck/golden/checking_screen.screen"));
  // Shown at once: it stays up while the form is read, with no key wait.
  EXPECT_EQ(io.screens_shown, std::vector<std::string>{to_text(io.screen)});

  show_checking_screen(io, continuation_form_note);
  EXPECT_TRUE(matches_golden(io.screen, "datacheck/golden/checking_screen_continuation_form.screen"));
  ASSERT_EQ(io.screens_shown.size(), 2u);
  EXPECT_EQ(io.screens_shown[1], to_text(io.screen));
}
