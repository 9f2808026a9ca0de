#include "shell/alignment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "screens/run_state.h"
#include "shell/main_menu.h"
#include "tests/support/fake_print_queue.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string mark_line = "\x18X" + std::string(78, ' ') + "X" + std::string(80, '\b');

const std::string header = "         TWO X's WILL NOW BE PRINTED ON YOUR PRINTER AS ALIGNMENT MARKS";
const std::vector<std::string> picture = {
    "    ↓" + std::string(71, ' ') + "↓",
    "   ┌" + repeat("─", 73) + "┐",
    "   │X↑   THE X's SHOULD BE LINED UP INSIDE THE TOP CORNERS OF THE BXQ's    ↑X│",
    "   │        BORDER WITH THEIR TOP EDGES JUST TOUCHING THE TOP BORDER         │",
    "   │    AND THE LEFT EDGE OF THE LEFT X NEARLY TOUCHING THE LEFT BORDER.     │",
    "   │             REPEAT ALIGNMENT UNTIL THE FORM IS CORRECTLY                │",
    "   │                    POSITIONED IN YOUR PRINTER.                          │",
    "",
    "       If correct, press <ESC> key to end alignment procedure, otherwise",
    "            after adjusting the form in the printer, press any key.",
};

std::string padded(std::string text) {
  // Widths in characters, not bytes: the arrows and box characters are several bytes each.
  std::size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return text + std::string(80 - chars, ' ');
}

// Keeps the row the cursor is on at every write to a channel, to see what the screen says
// while the device works.
struct WatchedPlatform : ScriptedPlatform {
  std::vector<std::string> rows_at_write;
  std::vector<std::string> colours_at_write;
  WatchedPlatform() {
    before_write = [this](int, std::string_view, bool) {
      rows_at_write.push_back(row_text(screen, screen.cursor_row()));
      colours_at_write.push_back(row_foregrounds(screen, screen.cursor_row()));
    };
  }
};

// The whole program from the main menu, with LPT1 set to a file of the test.
struct AlignmentRun {
  TempDir dir;
  WatchedPlatform io;
  RunState state;
  explicit AlignmentRun(std::string lpt1 = "printer.out") {
    io.environment["PXCNFG"] = "PRINT:LPT1";
    io.environment["BXQ_LPT1"] = lpt1.starts_with('|') || lpt1.starts_with('/') || lpt1.starts_with("cups:") ? lpt1 : dir.path() + "/" + lpt1;
    io.record_snapshots = true;
  }
  void run(std::string keys) {
    io.keys = std::move(keys);
    try {
      run_program(state, io);
    } catch (const ProgramEnd&) {
      // Esc at the menu: the program's end.
    }
  }
  std::string row(std::size_t snapshot, int r) const { return snapshot_row(io.snapshots.at(snapshot), r); }
  // Whether a snapshot shows the header and the picture from a row down.
  void expect_picture(std::size_t snapshot, int first_row, bool with_header) const {
    SCOPED_TRACE("snapshot " + std::to_string(snapshot));
    int r = first_row;
    if (with_header) {
      EXPECT_EQ(row(snapshot, r++), padded(header));
    }
    for (const std::string& line : picture) EXPECT_EQ(row(snapshot, r++), padded(line)) << r - 1;
  }
};

}  // namespace

TEST(Alignment, ThreeTriesSendThreeMarkLines) {
  AlignmentRun run;
  run.run("Axxx\x1b\x1b");
  EXPECT_EQ(run.dir.read("printer.out"), mark_line + mark_line + mark_line);
  EXPECT_EQ(run.dir.read("printer.out").size(), 483u);
  EXPECT_EQ(run.dir.read("printer.out").find('\n'), std::string::npos);
  EXPECT_TRUE(run.io.tones.empty());

  // The first picture from the top of the cleared screen with its header; the second one below,
  // after the erased waiting row and the row the erasing end of line skipped, without the header.
  run.expect_picture(1, 1, true);
  EXPECT_EQ(run.row(2, 12), std::string(80, ' '));
  EXPECT_EQ(run.row(2, 13), std::string(80, ' '));
  run.expect_picture(2, 14, false);
  EXPECT_EQ(row_foregrounds(run.io.screen, 12), std::string(80, '7'));
  // The third picture scrolled the screen: its last line and its end of line took it to row 24.
  EXPECT_EQ(run.row(3, 24), padded(picture.back()));
  EXPECT_EQ(run.row(3, 25), std::string(80, ' '));

  // While the marks go out, the blinking waiting text stands on the cursor's row.
  ASSERT_EQ(run.io.rows_at_write.size(), 6u);
  EXPECT_EQ(run.io.rows_at_write[0], padded(std::string(30, ' ') + "WAITING TO PRINT LPT1"));
  EXPECT_EQ(run.io.colours_at_write[0], std::string(51, 'n') + std::string(29, '7'));
}

TEST(Alignment, EscAtTheFirstPictureOpensNothing) {
  AlignmentRun run;
  run.run("A\x1b\x1b");
  EXPECT_EQ(access("printer.out", F_OK), -1);
  EXPECT_EQ(run.state.stage, Stage::none);
}

TEST(Alignment, ExtendedKeyCountsAsTwoTries) {
  AlignmentRun run;
  run.run(std::string("A\0;\x1b\x1b", 5));
  EXPECT_EQ(run.dir.read("printer.out"), mark_line + mark_line);
}

TEST(Alignment, HeaderOncePerDialogue) {
  AlignmentRun run;
  run.run("Ax\x1b" "Ax\x1b\x1b");
  // Snapshots: menu, picture, picture, menu, picture, picture, menu.
  run.expect_picture(1, 1, true);
  run.expect_picture(2, 14, false);
  run.expect_picture(4, 1, true);
  run.expect_picture(5, 14, false);
}

TEST(Alignment, FailureShowsTheLabelThenAFreshPicture) {
  AlignmentRun run("/nonexistent/dir/out");
  run.run("Axx\x1b\x1b");
  // Snapshots: menu, picture, error screen, fresh picture, menu.
  ASSERT_EQ(run.io.snapshots.size(), 5u);
  EXPECT_EQ(run.row(2, 8), "║░ │" + std::string(20, ' ') + "DEVICE/FILE LPT1 IS NOT READY." + std::string(22, ' ') + "│ ░║");
  EXPECT_EQ(run.row(2, 15), "║░ │" + std::string(14, ' ') + "ERROR CODE IS  76 :     PATH NOT FOUND" +
                                std::string(20, ' ') + "│ ░║");
  run.expect_picture(3, 1, true);
  for (int r = 12; r <= 25; ++r) EXPECT_EQ(run.row(3, r), std::string(80, ' ')) << r;
  EXPECT_EQ(run.state.stage, Stage::none);
  EXPECT_EQ(run.io.tones, (std::vector<RecordedTone>{{196, 6}}));
}

TEST(Alignment, FailedTryIsNotRepeatedByItself) {
  AlignmentRun run;
  run.io.fail_at_write = 2;  // the marks after the CAN
  run.io.fail_code = 27;
  run.run("Axxx\x1b\x1b");
  EXPECT_EQ(run.row(2, 15), "║░ │" + std::string(14, ' ') + "ERROR CODE IS  27 :            OUT OF PAPER" +
                                std::string(15, ' ') + "│ ░║");
  // The CAN of the failed try, then one whole try for the next key.
  EXPECT_EQ(run.dir.read("printer.out"), "\x18" + mark_line);
  run.expect_picture(3, 1, true);
}

TEST(Alignment, PrintCommandFailingAtCloseIsReportedOnce) {
  AlignmentRun run("|cat >/dev/null; exit 3");
  run.run("Axx\x1b\x1b");
  ASSERT_EQ(run.io.snapshots.size(), 5u);
  EXPECT_EQ(run.row(2, 15), "║░ │" + std::string(14, ' ') + "ERROR CODE IS  25 :        DEVICE FAULT" +
                                std::string(19, ' ') + "│ ░║");
  run.expect_picture(3, 1, true);
}

TEST(Alignment, NotADeviceShowsTheDeviceErrorScreen) {
  AlignmentRun run;
  run.io.environment["PXCNFG"] = "PRINT:LPT1:,NOBEEP";
  run.run("Ax\x1b");
  // Snapshots: menu, device error screen, menu.
  ASSERT_EQ(run.io.snapshots.size(), 3u);
  EXPECT_NE(run.row(1, 9).find("THE DEVICE/FILE (LPT1:)"), std::string::npos);
  EXPECT_NE(run.row(2, 13).find("PRESS A TO ALIGN FORM"), std::string::npos);
  EXPECT_EQ(access("LPT1:", F_OK), -1);
  EXPECT_EQ(access("printer.out", F_OK), -1);
  EXPECT_TRUE(run.io.tones.empty());
}

TEST(Alignment, EachTryIsAPrintJobOfItsOwnAndAFailedOneIsCancelled) {
  AlignmentRun run("cups:forms");
  FakePrintSystem queues;
  run.io.print_queues = queues.opener();
  queues.finish_failures = {27};
  std::vector<std::string> rows_at_finish;
  queues.on_finish = [&] { rows_at_finish.push_back(row_text(run.io.screen, run.io.screen.cursor_row())); };
  run.run("Axxx\x1b\x1b");  // a try, a key at the error screen, a try
  ASSERT_EQ(queues.jobs.size(), 2u);
  for (const FakePrintSystem::Job& job : queues.jobs) {
    EXPECT_EQ(job.queue, "forms");
    EXPECT_EQ(job.bytes, mark_line);
    EXPECT_EQ(job.finishes, 1);
  }
  EXPECT_TRUE(queues.jobs[0].cancelled);
  EXPECT_TRUE(queues.jobs[1].printed);
  // The waiting text stands while the print system has the job.
  ASSERT_EQ(rows_at_finish.size(), 2u);
  for (const std::string& row : rows_at_finish) EXPECT_EQ(row, padded(std::string(30, ' ') + "WAITING TO PRINT LPT1"));
  // Snapshots: menu, picture, error screen, fresh picture, the next picture, menu.
  ASSERT_EQ(run.io.snapshots.size(), 6u);
  EXPECT_EQ(run.row(2, 15), "║░ │" + std::string(14, ' ') + "ERROR CODE IS  27 :            OUT OF PAPER" +
                                std::string(15, ' ') + "│ ░║");
  run.expect_picture(3, 1, true);
  run.expect_picture(4, 14, false);
  EXPECT_FALSE(run.io.channels.is_open(1));
}
