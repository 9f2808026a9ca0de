#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "screens/shell_state.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"

namespace {

const RecordedTone short_beep{196, 2};

struct MenuRun {
  ScriptedPlatform io;
  ShellState state;
  explicit MenuRun(std::string keys) {
    io.keys = std::move(keys);
    io.record_snapshots = true;
    run_program(state, io);
  }
  std::string row(int snapshot, int r) const { return snapshot_row(io.snapshots.at(snapshot), r); }
};

}  // namespace

TEST(MainMenu, DrawsTheFrameAndTheMenu) {
  MenuRun run("\x1b");
  ASSERT_EQ(run.io.snapshots.size(), 1u);
  EXPECT_EQ(run.row(0, 1), "╔" + repeat("═", 78) + "╗");
  EXPECT_EQ(run.row(0, 2), "║░░░ < BXQ FORM PACKAGE > " + repeat("░", 53) + "║");
  EXPECT_EQ(run.row(0, 3), "║░ ┌" + repeat("─", 72) + "┐ ░║");
  EXPECT_EQ(run.row(0, 4), "║░ │" + std::string(72, ' ') + "│ ░║");
  EXPECT_EQ(run.row(0, 13), "║░ │   PRESS A TO ALIGN FORM, C TO CHECK DATA, <ESC> TO RETURN TO BXQ FORM  │ ░║");
  EXPECT_EQ(run.row(0, 22), "║░ └" + repeat("─", 72) + "┘ ░║");
  EXPECT_EQ(run.row(0, 23), "║" + repeat("░", 78) + "║");
  EXPECT_EQ(run.row(0, 24), "╚" + repeat("═", 78) + "╝");
  EXPECT_EQ(run.row(0, 25), std::string(80, ' '));
  EXPECT_NE(run.row(0, 21).find(makers_notice_text), std::string::npos);
}

TEST(MainMenu, TitleIsBrightWhiteFromColumnFiveToTwentySix) {
  ScriptedPlatform io;
  ShellState state;
  EXPECT_THROW(run_program(state, io), ScriptSpent);  // stops at the menu's key read
  EXPECT_EQ(row_foregrounds(io.screen, 2), std::string(4, '7') + std::string(22, 'f') + std::string(54, '7'));
  EXPECT_EQ(row_backgrounds(io.screen, 2), std::string(80, '0'));
  EXPECT_EQ(row_foregrounds(io.screen, 13), std::string(80, '7'));
}

TEST(MainMenu, NoticeOnlyOnFirstDisplayAndBeepsForKeysNotOffered) {
  MenuRun run(std::string("x\0;\x1b", 4));
  ASSERT_EQ(run.io.snapshots.size(), 4u);
  EXPECT_NE(run.row(0, 21).find(makers_notice_text), std::string::npos);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(run.row(i, 21), "║░ │" + std::string(72, ' ') + "│ ░║") << i;
  EXPECT_EQ(run.io.tones, (std::vector<RecordedTone>{short_beep, short_beep, short_beep}));
  EXPECT_EQ(run.io.screen.cell(1, 1).ch, ' ');  // Esc cleared the screen
}

TEST(MainMenu, NobeepSilencesTheMenu) {
  ScriptedPlatform io;
  ShellState state;
  io.environment["PXCNFG"] = "NOBEEP";
  io.keys = "xy\x1b";
  run_program(state, io);
  EXPECT_TRUE(io.tones.empty());
}
