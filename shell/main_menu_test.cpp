#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "screens/run_state.h"
#include "tests/support/golden_screen.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"

namespace {

const RecordedTone short_beep{196, 2};

struct MenuRun {
  ScriptedPlatform io;
  RunState state;
  explicit MenuRun(std::string keys) {
    io.keys = std::move(keys);
    io.record_snapshots = true;
    EXPECT_THROW(run_program(state, io), ProgramEnd);  // Esc at the menu
  }
  std::string row(int snapshot, int r) const { return snapshot_row(io.snapshots.at(snapshot), r); }
};

}  // namespace

TEST(MainMenu, DrawsTheFrameAndTheMenu) {
  ScriptedPlatform io;
  RunState state;
  EXPECT_THROW(run_program(state, io), ScriptSpent);  // stops at the menu's key read
  // The title in bright white from column 5 to 26, the maker's notice on the first display.
  EXPECT_TRUE(matches_golden(io.screen, "shell/golden/main_menu.screen"));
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
  RunState state;
  io.environment["PXCNFG"] = "NOBEEP";
  io.keys = "xy\x1b";
  EXPECT_THROW(run_program(state, io), ProgramEnd);
  EXPECT_TRUE(io.tones.empty());
}
