// The saved form is only ever read. A whole session (check, view, print to a device that is
// a file, copy to files, shell, and every way of naming the form itself as the printer or the
// copy file) leaves PX.SAV as it was: the same bytes, the same file, the same modification time.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/scripted_platform.h"
#include "screens/shell_state.h"
#include "shell/main_menu.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string form_text =
    "SMITH, JANE A.\r\n0456789\r\n10\r\n27\r\n2026\r\n\r\n\r\n\r\n\r\n\r\n484\r\n \r\n"
    "\x1b[2J\x1b]0;title\x07\r\n";

struct FileIdentity {
  ino_t inode;
  off_t size;
  timespec modified;
  std::string bytes;
};

FileIdentity identity_of(const TempDir& dir, const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
  return {st.st_ino, st.st_size, st.st_mtim, dir.read(name)};
}

void expect_unchanged(const FileIdentity& before, const FileIdentity& after) {
  EXPECT_EQ(after.inode, before.inode) << "PX.SAV was replaced";
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
  EXPECT_EQ(after.bytes, before.bytes);
}

// Keys of one data check at the default warning level, ending in the review menu: any key
// on the math warning, Esc twice at the prompt, Esc to leave the viewer.
const std::string check_keys = std::string("C") + "x" + "\x1b\x1b" + "\x1b";
// P with the paper prompt answered.
const std::string print_keys = "Px";
// A refused write: any key on the error screen, then Esc at the resume question.
const std::string refused_keys = "x\x1b";

std::string copy_keys(const std::string& name) { return "C" + name + "\r"; }

struct Session {
  const char* name;
  std::string device_path;  // what the configured printer LPT1 leads to
  bool device_refused;      // the device is the form, so printing is refused
};

TEST(FormNeverWritten, AWholeSessionLeavesTheSavedFormAsItWas) {
  const std::vector<Session> sessions = {
      {"printer is a file", "PRINTER.TXT", false},
      {"printer is the form", "PX.SAV", true},
      {"printer is the form in lower case", "px.sav", true},
      {"printer is the form by its full path", "", true},
      {"printer is a link to the form", "LINK.TXT", true},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    dir.write("PX.SAV", form_text);
    ASSERT_EQ(::symlink("PX.SAV", "LINK.TXT"), 0);
    ASSERT_EQ(::link("PX.SAV", "HARD.TXT"), 0);
    // A modification time in the past, so that any write would move it.
    timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, "PX.SAV", times, 0), 0);
    FileIdentity before = identity_of(dir, "PX.SAV");

    ScriptedPlatform io;
    io.environment["PXCNFG"] = "PRINT:LPT1,NOBEEP";
    io.environment["BXQ_LPT1"] = s.device_path.empty() ? dir.path() + "/PX.SAV" : s.device_path;
    std::string keys = check_keys + print_keys + (s.device_refused ? refused_keys : "");
    keys += copy_keys("COPY.TXT");
    // The form by every name the file name entry lets one type: its own name in either case,
    // on a drive letter that leads to this folder, and a symbolic and a hard link to it.
    io.environment["BXQ_DRIVE_C"] = dir.path();
    for (const char* name : {"PX.SAV", "px.sav", "C:\\PX.SAV", "C:PX.SAV", "LINK.TXT", "HARD.TXT"})
      keys += copy_keys(name) + refused_keys;
    keys += "M\x1b";   // view again
    keys += "D";       // the command shell
    keys += "\x1b";    // end of the data check
    keys += "\x1b";    // end of the program
    io.keys = keys;
    ShellState state;
    try {
      run_program(state, io);
    } catch (const ScriptSpent&) {
      ADD_FAILURE() << "the session asked for more keys than it was given";
    }

    EXPECT_EQ(io.keys, "") << "the session ended early";
    EXPECT_EQ(io.shells_run, 1);
    expect_unchanged(before, identity_of(dir, "PX.SAV"));
    // The session did write where it was allowed to.
    EXPECT_NE(dir.read("COPY.TXT").find("NOTE: THE LINE NUMBERS"), std::string::npos);
    if (!s.device_refused) {
      EXPECT_NE(dir.read("PRINTER.TXT").find("NOTE: THE LINE NUMBERS"), std::string::npos);
    }
  }
}

}  // namespace
