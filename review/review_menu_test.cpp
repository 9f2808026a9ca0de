#include "review/review_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screens/run_state.h"
#include "tests/support/golden_screen.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

const RecordedTone short_beep{196, 2};
const RecordedTone error_tone{196, 6};
const std::string paper_prompt = "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT";

std::string listing(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "LINE " + std::to_string(i) + "\r\n";
  return out;
}

// Records, at every key read, the stage and how many cells had changed; and the screen
// that the shell is started on.
class MenuPlatform : public ScriptedPlatform {
 public:
  const RunState* state = nullptr;
  std::vector<Stage> stages;
  std::vector<std::uint64_t> changes_at_key;
  std::string shell_first_row;
  int shell_cursor_row = 0;
  std::string wait_key() override {
    stages.push_back(state->stage);
    changes_at_key.push_back(screen.changes());
    return ScriptedPlatform::wait_key();
  }
  void run_shell() override {
    shell_first_row = cells(screen, 1, 1, 80);
    shell_cursor_row = screen.cursor_row();
    ScriptedPlatform::run_shell();
  }
};

struct Menu {
  TempDir dir;
  MenuPlatform io;
  RunState state;
  Menu() {
    io.state = &state;
    io.record_snapshots = true;
    io.environment["BXQ_PRN"] = "/dev/null";
    state.device_name = "PRN";
    state.destination_label = "PRN";
    state.device_status = DeviceStatus::good;
    for (int i = 1; i <= 40; ++i) append_message_line(state.messages, "LINE " + std::to_string(i));
  }
  void run(std::string keys) {
    io.keys = std::move(keys);
    review_menu(state, io, 40);
    EXPECT_TRUE(io.keys.empty());
  }
  bool shown(const std::string& text) const {
    for (const std::string& s : io.snapshots)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // Whether the whole list went to the printer, opened once.
  bool printed() const {
    return io.opened == std::vector<std::string>{"PRN"} && io.written.at(1) == listing(1, 40);
  }
};

bool is_menu(const std::string& snapshot) { return snapshot.find("      D FOR DOS ACCESS") != std::string::npos; }

}  // namespace

TEST(ReviewMenu, DrawsTheMenuAndReturnsOnEsc) {
  Menu m;
  m.run("\x1b");
  EXPECT_TRUE(matches_golden(m.io.screen, "review/golden/review_menu.screen"));
  EXPECT_EQ(m.state.stage, Stage::review);
  EXPECT_TRUE(m.io.tones.empty());
}

TEST(ReviewMenu, KeysWorkInEitherCase) {
  struct Case {
    const char* name;
    std::string keys;
    bool prompted;
    bool printed;
    bool copied;
    bool viewed;
    int shells;
    std::size_t beeps;
  };
  const std::vector<Case> cases = {
      {"P prints after the paper prompt", "P \x1b", true, true, false, false, 0, 0},
      {"p prints", "p \x1b", true, true, false, false, 0, 0},
      {"Esc at the paper prompt prints nothing", "p\x1b\x1b", true, false, false, false, 0, 0},
      {"C copies", "Cab\r\x1b", false, false, true, false, 0, 0},
      {"c copies", "cab\r\x1b", false, false, true, false, 0, 0},
      {"M views", "M\x1b\x1b", false, false, false, true, 0, 0},
      {"m views", "m\x1b\x1b", false, false, false, true, 0, 0},
      {"D opens the shell", "D\x1b", false, false, false, false, 1, 0},
      {"d opens the shell", "d\x1b", false, false, false, false, 1, 0},
      // Extended keys are two keys here: the NUL beeps, the scan code counts by itself.
      {"Down beeps, then prints", "\0P \x1b"s, true, true, false, false, 0, 1},
      {"Right beeps, then views", "\0M\x1b\x1b"s, false, false, false, true, 0, 1},
      {"Up beeps twice", "\0H\x1b"s, false, false, false, false, 0, 2},
      {"other keys beep", "x1 \x1b", false, false, false, false, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    m.run(c.keys);
    EXPECT_EQ(m.printed(), c.printed);
    EXPECT_EQ(m.shown(paper_prompt), c.prompted);
    EXPECT_EQ(m.io.opened == std::vector<std::string>{"AB"}, c.copied);
    if (c.copied) {
      EXPECT_EQ(m.dir.read("AB"), listing(1, 40));
    }
    EXPECT_EQ(m.shown("Pgup/Pgdown Home/End or <ESC> to end error msg display."), c.viewed);
    EXPECT_EQ(m.io.shells_run, c.shells);
    EXPECT_EQ(m.io.tones, std::vector<RecordedTone>(c.beeps, short_beep));
    EXPECT_TRUE(is_menu(m.io.snapshots.back()));  // every job ends at the menu again
  }
}

TEST(ReviewMenu, AWrongKeyIsReadAgainWithoutARedraw) {
  Menu m;
  m.run("x\x1b");
  ASSERT_EQ(m.io.changes_at_key.size(), 2u);
  EXPECT_EQ(m.io.changes_at_key[1], m.io.changes_at_key[0]);
  EXPECT_EQ(m.io.tones, std::vector<RecordedTone>{short_beep});
}

TEST(ReviewMenu, SetsItsStageAtEveryPass) {
  Menu m;
  m.run("p \x1b");  // the output empties the stage when it is done
  EXPECT_EQ(m.io.stages, (std::vector<Stage>(3, Stage::review)));
}

TEST(ReviewMenu, ANameThatIsNotADeviceShowsTheDeviceErrorInstead) {
  Menu m;
  m.state.device_name = "C:\\OUT.TXT";
  m.state.destination_label = "C:\\OUT.TXT";
  m.state.device_status = DeviceStatus::bad;
  m.run("p \x1b");
  EXPECT_TRUE(m.shown("THE DEVICE/FILE (C:\\OUT.TXT)"));
  EXPECT_FALSE(m.shown(paper_prompt));
  EXPECT_EQ(m.io.written.count(1), 0u);  // nothing was opened
  EXPECT_EQ(m.io.tones, std::vector<RecordedTone>{error_tone});
  EXPECT_TRUE(is_menu(m.io.snapshots.back()));
}

TEST(ReviewMenu, ACopyNamesTheFileInItsErrorsAndRestoresTheLabel) {
  Menu m;
  m.io.fail_at_write = 23;
  m.io.fail_code = 61;
  // The copy fails at line 12; S starts it afresh, without the paper prompt.
  m.run("cout.txt\r S\x1b");
  EXPECT_TRUE(m.shown("DEVICE/FILE OUT.TXT IS NOT READY."));
  EXPECT_TRUE(m.shown("ERROR CODE IS  61 :         DISK FULL"));
  EXPECT_FALSE(m.shown(paper_prompt));
  EXPECT_EQ(m.dir.read("OUT.TXT"), listing(1, 40));
  EXPECT_EQ(m.state.destination_label, "PRN");
  EXPECT_FALSE(m.state.copying_to_file);
  EXPECT_EQ(m.state.stage, Stage::review);
}

TEST(ReviewMenu, ACopyGoesIntoAFolderOfAnyCaseAndErrorsNameTheFileAsTyped) {
  Menu m;
  std::filesystem::create_directory("reports");
  m.dir.write("reports/msgs.txt", "an older text");
  m.run("creports\\msgs.txt\r" "cmissing\\msgs.txt\r \x1b" "\x1b");
  EXPECT_EQ(m.dir.read("reports/msgs.txt"), listing(1, 40));
  EXPECT_FALSE(std::filesystem::exists("REPORTS"));
  EXPECT_TRUE(m.shown("DEVICE/FILE MISSING\\MSGS.TXT IS NOT READY."));
  EXPECT_TRUE(m.shown("ERROR CODE IS  76 :     PATH NOT FOUND"));
  EXPECT_FALSE(std::filesystem::exists("missing"));
}

TEST(ReviewMenu, APrinterFailureAsksForPaperOnRestart) {
  Menu m;
  m.io.fail_at_write = 23;
  m.io.fail_code = 27;
  m.run("p  S \x1b");
  EXPECT_TRUE(m.shown("DEVICE/FILE PRN IS NOT READY."));
  EXPECT_TRUE(m.shown(paper_prompt));
  EXPECT_EQ(m.io.written.at(1), listing(1, 40));  // everything since the channel was opened again
  EXPECT_FALSE(m.state.copying_to_file);
}

TEST(ReviewMenu, CancellingTheFileNameLeavesTheLabel) {
  Menu m;
  m.run("cab\x1b\x1b");
  EXPECT_EQ(m.state.destination_label, "PRN");
  EXPECT_FALSE(m.state.copying_to_file);
  EXPECT_TRUE(std::filesystem::is_empty(m.dir.path()));
  EXPECT_TRUE(is_menu(m.io.snapshots.back()));
}

TEST(ReviewMenu, TheShellStartsOnACleanScreenWithItsNote) {
  Menu m;
  m.run("d\x1b");
  EXPECT_EQ(m.io.shell_first_row, "Type EXIT to return to BXQ FORM" + std::string(49, ' '));
  EXPECT_EQ(m.io.shell_cursor_row, 2);
  EXPECT_EQ(m.io.shells_run, 1);
  EXPECT_TRUE(is_menu(m.io.snapshots.back()));
}

TEST(ReviewMenu, AShellThatCannotStartIsReportedAndTheMenuComesBack) {
  Menu m;
  m.io.shell_failure = 76;
  m.run("d m\x1b\x1b");  // the error screen, a key, then the menu works on
  EXPECT_TRUE(m.shown("DEVICE/FILE DOS ACCESS IS NOT READY."));
  EXPECT_TRUE(m.shown("ERROR CODE IS  76 :     PATH NOT FOUND"));
  EXPECT_TRUE(m.shown("Pgup/Pgdown Home/End or <ESC> to end error msg display."));
  EXPECT_EQ(m.io.tones, std::vector<RecordedTone>{error_tone});
  EXPECT_TRUE(is_menu(m.io.snapshots.back()));
}

TEST(ReviewMenu, NobeepSilencesWrongKeys) {
  Menu m;
  m.state.options = "NOBEEP";
  m.run("x\0H\x1b"s);
  EXPECT_TRUE(m.io.tones.empty());
}

TEST(ReviewMenu, ACopyOntoTheSavedFormIsRefusedAndLeavesItUnchanged) {
  const std::string form = "FIELD ONE\r\nFIELD TWO\r\n\x1a";
  struct Case {
    const char* name;
    std::string on_disk;
    std::string typed;
    std::string keys_after;  // error screen, resume question, ..., menu
    int error_screens;
  };
  const std::vector<Case> cases = {
      {"typed in lower case", "PX.SAV", "px.sav", " \x1b\x1b", 1},
      {"the form saved in lower case", "px.sav", "PX.SAV", " \x1b\x1b", 1},
      {"through a drive letter", "PX.SAV", "c:\\px.sav", " \x1b\x1b", 1},
      {"through a link", "PX.SAV", "link", " \x1b\x1b", 1},
      {"resuming tries again and is refused again", "PX.SAV", "px.sav", " C \x1b\x1b", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    m.dir.write(c.on_disk, form);
    std::filesystem::create_symlink(c.on_disk, "LINK");
    m.io.environment["BXQ_DRIVE_C"] = m.dir.path();
    m.run("c" + c.typed + "\r" + c.keys_after);
    EXPECT_EQ(m.dir.read(c.on_disk), form);
    EXPECT_TRUE(m.shown("ERROR CODE IS  70 :  PERMISSION DENIED, WRITE PROTECTED"));
    EXPECT_TRUE(m.shown("DATA MAY BE CORRUPT"));
    EXPECT_EQ(m.io.tones, std::vector<RecordedTone>(static_cast<std::size_t>(c.error_screens), error_tone));
    EXPECT_EQ(m.state.destination_label, "PRN");
    EXPECT_FALSE(m.state.copying_to_file);
    EXPECT_TRUE(is_menu(m.io.snapshots.back()));
  }
}
