#include "datacheck/end_of_check.h"

#include <gtest/gtest.h>

#include "formdata/message_list.h"
#include "platform/failure.h"
#include "screens/error_trap.h"
#include "screens/run_state.h"
#include "tests/support/golden_screen.h"
#include "tests/support/scripted_platform.h"

namespace {

constexpr MessageEntry numbered_line{"test.line", recorded::nothing, "ERROR: LINE {number}"};

// Fills the list to its 900 lines; returns the code the next append raised.
int fill_until_full(MessageList& list) {
  start_message_list(list);
  try {
    for (;;) append_message(list, numbered_line, {{"number", std::to_string(list.next_line)}});
  } catch (const Failure& f) {
    return f.code;
  }
}

}  // namespace

TEST(EndOfCheck, OverflowScreen) {
  ScriptedPlatform io;
  RunState state;
  show_overflow_screen(io, state.message_capacity);
  EXPECT_TRUE(matches_golden(io.screen, "datacheck/golden/overflow_screen.screen"));
}

TEST(EndOfCheck, AFullListPassesTheTrapWithoutAScreenAndShowsTheOverflowEnd) {
  ScriptedPlatform io;
  RunState state;
  state.stage = Stage::rule_checks;
  ASSERT_EQ(fill_until_full(state.messages), failure_code::message_list_full);
  EXPECT_EQ(state.messages.lines[900], std::string(70, ' '));
  EXPECT_EQ(state.messages.lines[899], "ERROR: LINE 899");
  // no key is scripted: the trap must neither draw nor wait
  error_trap(state, io, failure_code::message_list_full);
  EXPECT_TRUE(io.tones.empty());
  EXPECT_EQ(io.screen.changes(), 0u);

  io.keys = "\x1b\x1b";  // Esc counts as any key on the overflow screen; the second leaves the menu
  io.record_snapshots = true;
  overflow_end(state, io);
  ASSERT_EQ(io.snapshots.size(), 2u);
  EXPECT_NE(io.snapshots[0].find("THE NUMBER OF LINES OF ERROR MESSAGES FOUND IN YOUR FORM EXCEED 900 "), std::string::npos);
  EXPECT_NE(io.snapshots[1].find("M TO DISPLAY ERROR MESSAGES ON SCREEN"), std::string::npos);
  EXPECT_EQ(io.tones, (std::vector<RecordedTone>{RecordedTone{196, 2}}));
}

TEST(EndOfCheck, OverflowEndIsSilentUnderNobeep) {
  ScriptedPlatform io;
  RunState state;
  state.options = "NOBEEP";
  io.keys = "q\x1b";
  overflow_end(state, io);
  EXPECT_TRUE(io.tones.empty());
}
