#include "screens/error_trap.h"

#include <gtest/gtest.h>

#include "formdata/message_list.h"
#include "platform/failure.h"
#include "screens/run_state.h"
#include "tests/support/golden_screen.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"

namespace {

const RecordedTone error_tone_played{196, 6};
const RecordedTone short_beep{196, 2};

struct Trap {
  ScriptedPlatform io;
  RunState state;
  Trap(Stage stage, std::string keys) {
    state.stage = stage;
    io.keys = std::move(keys);
    io.record_snapshots = true;
  }
  // Runs the trap; true when it returned to a continuation point, false when the program ended.
  bool run(int code) {
    try {
      error_trap(state, io, code);
      return true;
    } catch (const ProgramEnd&) {
      return false;
    }
  }
  std::string row(int r) const { return row_text(io.screen, r); }
  std::string snapshot_row(std::size_t snapshot, int r) const {
    return ::snapshot_row(io.snapshots.at(snapshot), r);
  }
};

}  // namespace

TEST(ErrorTrap, MissingFormFileScreen) {
  Trap t(Stage::form_read, "x");
  t.state.job_mark = JobMark::data_check;
  EXPECT_TRUE(t.run(failure_code::file_not_found));
  ASSERT_EQ(t.io.snapshots.size(), 1u);
  // " NOT READY." blinks; the screen stays after the key, since the job mark is not set.
  EXPECT_TRUE(matches_golden(t.io.screen, "screens/golden/error_screen.screen"));
  EXPECT_EQ(t.io.tones, std::vector<RecordedTone>{error_tone_played});
  EXPECT_EQ(t.state.reported_name, "PX.SAV");
  EXPECT_EQ(t.state.header_mark, HeaderMark::due);
}

TEST(ErrorTrap, ReportedNameByStage) {
  struct Case {
    Stage stage;
    std::string reported;
    bool continues;
  } cases[] = {
      {Stage::alignment_marks, "LPT1", true},
      {Stage::form_read, "PX.SAV", true},
      {Stage::review, "DOS ACCESS", true},
      {Stage::builtin_tables, "COURT DATA READ STATEMENT", false},
      {Stage::rule_checks, "BEGIN", false},
      {Stage::none, "BEGIN", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    Trap t(c.stage, "xy");
    t.state.destination_label = "LPT1";
    EXPECT_EQ(t.run(failure_code::device_fault), c.continues);
    EXPECT_EQ(t.snapshot_row(0, 8), framed(25, "DEVICE/FILE " + c.reported + " IS NOT READY."));
    EXPECT_EQ(t.io.keys_read, c.continues ? "x" : "xy");
  }
}

TEST(ErrorTrap, UnknownCodeThenInternalErrorEnd) {
  Trap t(Stage::rule_checks, "xy");
  t.state.job_mark = JobMark::data_check;
  EXPECT_FALSE(t.run(failure_code::overflow));
  ASSERT_EQ(t.io.snapshots.size(), 2u);
  EXPECT_EQ(t.snapshot_row(0, 15), framed(19, "ERROR CODE IS  6 :            UNKNOWN ERROR"));
  // The message stands below the prompt, at row 22, column 1, over the frame.
  EXPECT_TRUE(matches_golden(t.io.screen, "screens/golden/internal_error.screen"));
}

TEST(ErrorTrap, InternalErrorOnClearedScreenDuringAlignment) {
  Trap t(Stage::rule_checks, "xy");
  t.state.job_mark = JobMark::alignment;
  EXPECT_FALSE(t.run(failure_code::divide_by_zero));
  EXPECT_EQ(t.snapshot_row(0, 15), framed(19, "ERROR CODE IS  11 :      DIVIDE BY ZERO"));
  EXPECT_TRUE(matches_golden(t.io.screen, "screens/golden/internal_error_after_alignment.screen"));
}

TEST(ErrorTrap, EscEndsAtOnceClearingOnlyForTheAlignment) {
  for (JobMark job : {JobMark::alignment, JobMark::data_check, JobMark::none}) {
    SCOPED_TRACE(static_cast<int>(job));
    Trap t(Stage::alignment_marks, "\x1b");
    t.state.job_mark = job;
    t.state.destination_label = "LPT1";
    EXPECT_FALSE(t.run(failure_code::out_of_paper));
    EXPECT_EQ(t.io.keys_read, "\x1b");
    bool cleared = t.row(8) == std::string(80, ' ');
    EXPECT_EQ(cleared, job == JobMark::alignment);
  }
}

TEST(ErrorTrap, ReportedNameOutlivesTheFailure) {
  Trap t(Stage::form_read, "xxy");
  EXPECT_TRUE(t.run(failure_code::file_not_found));
  t.state.stage = Stage::rule_checks;
  EXPECT_FALSE(t.run(failure_code::divide_by_zero));
  EXPECT_EQ(t.snapshot_row(1, 8), framed(25, "DEVICE/FILE PX.SAV IS NOT READY."));
}

TEST(ErrorTrap, FullMessageListPassesWithoutScreen) {
  Trap t(Stage::rule_checks, "");
  t.state.messages.next_line = message_capacity + 1;
  EXPECT_TRUE(t.run(failure_code::message_list_full));
  EXPECT_TRUE(t.io.snapshots.empty());
  EXPECT_TRUE(t.io.tones.empty());
  EXPECT_EQ(t.row(1), std::string(80, ' '));

  // Code 8 from a list that is not full is an ordinary failure.
  Trap u(Stage::rule_checks, "xy");
  u.state.messages.next_line = message_capacity;
  EXPECT_FALSE(u.run(failure_code::message_list_full));
  EXPECT_EQ(u.snapshot_row(0, 15), framed(19, "ERROR CODE IS  8 :            UNKNOWN ERROR"));
}

TEST(ErrorTrap, NobeepSilencesTheErrorTone) {
  Trap t(Stage::review, "x");
  t.state.options = "NOBEEP";
  EXPECT_TRUE(t.run(failure_code::device_unavailable));
  EXPECT_TRUE(t.io.tones.empty());
}

TEST(ErrorTrap, TextsOfTheCodes) {
  std::pair<int, std::string_view> texts[] = {
      {4, ":             OUT OF DATA"},
      {5, ":   ILLEGAL FUNCTION CALL"},
      {7, ":         OUT OF MEMORY"},
      {9, ":     SUBSCRIPT OUT OF RANGE"},
      {11, ":      DIVIDE BY ZERO"},
      {24, ":        DEVICE TIMEOUT"},
      {25, ":        DEVICE FAULT"},
      {27, ":            OUT OF PAPER"},
      {52, ":        BAD FILE NUMBER"},
      {53, ":        FILE NOT FOUND"},
      {57, ":        DEVICE I/O ERROR"},
      {61, ":         DISK FULL"},
      {64, ":         BAD FILE NAME"},
      {67, ":        TOO MANY FILES"},
      {68, ":     DEVICE UNAVAILABLE"},
      {70, ":  PERMISSION DENIED, WRITE PROTECTED"},
      {71, ":  DEVICE NOT READY OR INCORRECT"},
      {72, ":  DEVICE NOT READY OR INCORRECT"},
      {75, ":  PATH/FILE ACCESS ERROR"},
      {76, ":     PATH NOT FOUND"},
      {6, ":            UNKNOWN ERROR"},
      {8, ":            UNKNOWN ERROR"},
      {99, ":            UNKNOWN ERROR"},
  };
  for (auto [code, text] : texts) EXPECT_EQ(error_text(code), text) << code;
}

TEST(AskPrintResume, KeysSetTheControlFlag) {
  struct Case {
    std::string keys;
    bool copying_to_file;
    PrintControl flag;
    int beeps;
    bool paper_prompt;
  } cases[] = {
      {"C", false, PrintControl::resume, 0, false},
      {"c", false, PrintControl::resume, 0, false},
      {std::string("x\0Hc", 4), false, PrintControl::resume, 3, false},  // letters and both halves of an extended key beep
      {"\x1b", false, PrintControl::abandon, 0, false},
      {"s", true, PrintControl::reprint, 0, false},
      {"Sx", false, PrintControl::reprint, 0, true},
      {"sx", false, PrintControl::reprint, 0, true},
      {"s\x1b", false, PrintControl::abandon, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScriptedPlatform io;
    RunState state;
    state.copying_to_file = c.copying_to_file;
    io.keys = c.keys;
    ask_print_resume(state, io);
    EXPECT_EQ(state.print_control, c.flag);
    EXPECT_TRUE(io.keys.empty());
    EXPECT_EQ(io.tones, std::vector<RecordedTone>(static_cast<std::size_t>(c.beeps), short_beep));
    if (c.paper_prompt) {
      EXPECT_EQ(row_text(io.screen, 11), framed(31, ""));
      EXPECT_EQ(row_text(io.screen, 13), framed(9, "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"));
    } else {
      EXPECT_EQ(row_text(io.screen, 11), framed(31, "DATA MAY BE CORRUPT"));
      EXPECT_EQ(row_text(io.screen, 13),
                framed(6, "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU"));
    }
  }
}
