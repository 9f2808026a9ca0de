// Real device and file faults through the whole path of the review menu: the error screen as
// drawn, the key, the continuation, and what reached the printer or the disk.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formdata/message_list.h"
#include "review/review_menu.h"
#include "screens/run_state.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int line_count = 100;
// 1,022 bytes and CR LF: four lines fill a page of a pipe, so a full pipe ends on a line end.
constexpr std::size_t line_width = 1022;
constexpr int pipe_lines = 64;

std::string message(int i) {
  std::string text = "LINE " + std::to_string(i) + " ";
  text.resize(line_width, '.');
  return text;
}

std::string listing(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += message(i) + "\r\n";
  return out;
}

// A printer on a FIFO: the reading end is held by the test. The printer takes nothing until
// the user has seen the error screen; from then on it reads before every write.
class FifoPrinter : public ScriptedPlatform {
 public:
  std::string path;
  int reader = -1;
  bool connect_on_error = false;  // the reader is opened only while the error screen shows
  bool reading = false;
  std::string received;

  void drain() {
    char buf[1 << 16];
    ssize_t got;
    while (reader >= 0 && (got = ::read(reader, buf, sizeof buf)) > 0) received.append(buf, static_cast<std::size_t>(got));
  }
  std::string wait_key() override {
    if (!reading && to_text(screen).find("IS NOT READY.") != std::string::npos) {
      if (connect_on_error) reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
      reading = true;
    }
    return ScriptedPlatform::wait_key();
  }
  FifoPrinter() {
    before_write = [this](int, std::string_view, bool) {
      if (reading) drain();
    };
  }
};

struct Review {
  TempDir dir;
  FifoPrinter io;
  RunState state;
  explicit Review(bool printer_connected = true) {
    io.path = dir.path() + "/printer";
    ::mkfifo(io.path.c_str(), 0600);
    io.connect_on_error = !printer_connected;
    if (printer_connected) {
      io.reader = ::open(io.path.c_str(), O_RDONLY | O_NONBLOCK);
      ::fcntl(io.reader, F_SETPIPE_SZ, pipe_lines * (line_width + 2));
    }
    io.environment["BXQ_LPT1"] = io.path;
    io.environment["BXQ_DEVICE_TIMEOUT"] = "0.2";
    io.record_snapshots = true;
    state.device_name = "LPT1";
    state.destination_label = "LPT1";
    state.device_status = DeviceStatus::good;
    for (int i = 1; i <= line_count; ++i) append_message_line(state.messages, message(i));
  }
  ~Review() {
    if (io.reader >= 0) ::close(io.reader);
  }
  void run(std::string keys) {
    io.keys = std::move(keys);
    review_menu(state, io, line_count);
    EXPECT_TRUE(io.keys.empty());
    io.drain();
  }
  // The first snapshot that shows a text.
  std::string first_showing(std::string_view text) const {
    for (const std::string& s : io.snapshots)
      if (s.find(text) != std::string::npos) return s;
    ADD_FAILURE() << "never shown: " << text;
    return std::string(25 * 80, ' ');
  }
  void expect_error_screen(std::string_view name, std::string_view code_row) const {
    std::string screen = first_showing("IS NOT READY.");
    EXPECT_EQ(snapshot_row(screen, 8), framed(25, "DEVICE/FILE " + std::string(name) + " IS NOT READY."));
    EXPECT_EQ(snapshot_row(screen, 13), framed(24, "PLEASE CORRECT BEFORE CONTINUING."));
    EXPECT_EQ(snapshot_row(screen, 15), framed(19, code_row));
    EXPECT_EQ(snapshot_row(screen, 21), framed(10, "Press <ESC> to return to BXQ FORM, any other key to continue."));
    std::string question = first_showing("DATA MAY BE CORRUPT");
    EXPECT_EQ(snapshot_row(question, 11), framed(31, "DATA MAY BE CORRUPT"));
    EXPECT_EQ(snapshot_row(question, 13),
              framed(6, "PRESS C TO RESUME WRITE, S TO START WRITE OVER, <ESC> FOR OPTION MENU"));
  }
};

const std::string timeout_row = "ERROR CODE IS  24 :        DEVICE TIMEOUT";

}  // namespace

TEST(DeviceFailures, PrinterThatStopsTakingDataResumesAtTheFailedLine) {
  Review r;
  // P, a key at the paper prompt, a key on the error screen, a key the question does not
  // take (it beeps), C to resume, Esc to leave.
  r.run("Px xC\x1b");
  r.expect_error_screen("LPT1", timeout_row);
  EXPECT_EQ(r.io.received, listing(1, line_count));
  EXPECT_EQ(r.io.tones, (std::vector<RecordedTone>{{196, 6}, {196, 2}}));
}

TEST(DeviceFailures, PrinterThatStopsTakingDataStartsOverWithS) {
  Review r;
  // S asks for the paper to be adjusted, then prints an empty line and the list from line 1.
  r.run("Px Sx\x1b");
  r.expect_error_screen("LPT1", timeout_row);
  EXPECT_EQ(r.io.received, listing(1, pipe_lines) + "\r\n" + listing(1, line_count));
}

TEST(DeviceFailures, PrinterNotThereAtTheOpenIsTriedAgainOnResume) {
  Review r(false);
  r.run("Px C\x1b");
  r.expect_error_screen("LPT1", "ERROR CODE IS  68 :     DEVICE UNAVAILABLE");
  EXPECT_EQ(r.io.received, listing(1, line_count));
}

TEST(DeviceFailures, PrintCommandThatFailsOrLeavesBytesIsADeviceFault) {
  // Failing, or ending with status 0 before it has taken the listing.
  for (const char* command : {"|cat >/dev/null; exit 3", "|sleep 0.5", "|read -r x; exit 0",
                              "|dd bs=1 count=1 of=/dev/null 2>&1"}) {
    SCOPED_TRACE(command);
    Review r;
    r.io.environment["BXQ_LPT1"] = command;
    r.io.environment["BXQ_DEVICE_TIMEOUT"] = "300";  // a timeout would show 24
    // P, a key at the paper prompt, a key on the error screen, C: the command is gone, so the
    // resumed line fails at once; then Esc at the question and Esc to leave.
    r.run("Px C \x1b\x1b");
    r.expect_error_screen("LPT1", "ERROR CODE IS  25 :        DEVICE FAULT");
    EXPECT_EQ(r.state.destination_label, "LPT1");
  }
}

TEST(DeviceFailures, CopiesThatCannotBeMadeLeaveEverythingAsItWas) {
  struct Case {
    std::string typed;  // as the user types it; the entry shows it in upper case
    std::string reported;
    std::string code_row;
  } cases[] = {
      {"px.sav", "PX.SAV", "ERROR CODE IS  70 :  PERMISSION DENIED, WRITE PROTECTED"},
      {"nodir\\msgs.txt", "NODIR\\MSGS.TXT", "ERROR CODE IS  76 :     PATH NOT FOUND"},
      {"b:msgs.txt", "B:MSGS.TXT", "ERROR CODE IS  76 :     PATH NOT FOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Review r;
    const std::string bill = "SMITH, JANE A.\r\n0456789\r\n";
    r.dir.write("PX.SAV", bill);
    // C, the name and Enter, a key on the error screen, Esc to abandon, Esc to leave.
    r.run("c" + c.typed + "\rx\x1b\x1b");
    r.expect_error_screen(c.reported, c.code_row);
    EXPECT_EQ(r.dir.read("PX.SAV"), bill);
    EXPECT_EQ(::access("NODIR", F_OK), -1);
    EXPECT_EQ(::access("B:MSGS.TXT", F_OK), -1);
    EXPECT_EQ(r.state.destination_label, "LPT1");
    EXPECT_FALSE(r.state.copying_to_file);
  }
}
