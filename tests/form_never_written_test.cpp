// The saved form is only ever read. A whole session (check, view, print to a device that is
// a file, copy to files, shell, and every way of naming the form itself as the printer or the
// copy file) leaves PX.SAV as it was: the same bytes, the same file, the same modification time.
// So does a session of an ordinary user in a folder that cannot be listed, a copy whose name is
// swapped with a link to the form while it is opened, and bxq-print's PDF named as the form.

#include <gtest/gtest.h>
#include <csignal>
#include <dirent.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "devices/output_devices.h"
#include "files/file_channels.h"
#include "files/standard_streams.h"
#include "platform/failure.h"
#include "print/bxq_print.h"
#include "screens/run_state.h"
#include "shell/main_menu.h"
#include "tests/support/fake_print_queue.h"
#include "tests/support/file_identity.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"
#include "tests/support/without_privileges.h"
#include "tests/support/write_watch.h"

namespace {

std::string no_settings(const std::string&) { return ""; }

const std::string form_text =
    "SMITH, JANE A.\r\n0456789\r\n10\r\n27\r\n2026\r\n\r\n\r\n\r\n\r\n\r\n484\r\n \r\n"
    "\x1b[2J\x1b]0;title\x07\r\n";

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
    date_back("PX.SAV");
    FileIdentity before = identity_of("PX.SAV");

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
    RunState state;
    try {
      run_program(state, io);
    } catch (const ProgramEnd&) {
      // Esc at the menu: the program's end.
    } catch (const ScriptSpent&) {
      ADD_FAILURE() << "the session asked for more keys than it was given";
    }

    EXPECT_EQ(io.keys, "") << "the session ended early";
    EXPECT_EQ(io.shells_run, 1);
    expect_unchanged(before, identity_of("PX.SAV"));
    // The session did write where it was allowed to.
    EXPECT_NE(dir.read("COPY.TXT").find("NOTE: THE LINE NUMBERS"), std::string::npos);
    if (!s.device_refused) {
      EXPECT_NE(dir.read("PRINTER.TXT").find("NOTE: THE LINE NUMBERS"), std::string::npos);
    }
  }
}

// A folder that can be searched but not listed (mode 0311), below the test's folder, holding
// the form and a hard link to it, with a folder OTHER beside it. The test's body runs as an
// ordinary user would, without the capabilities that let root list any folder.
struct UnlistedFolder {
  TempDir dir;
  FileIdentity before;
  UnlistedFolder() {
    ::mkdir("work", 0755);
    ::mkdir("OTHER", 0755);
    dir.write("work/PX.SAV", form_text);
    EXPECT_EQ(::link("work/PX.SAV", "work/HL.TXT"), 0);
    dir.write("work/COPY.TXT", "an older copy\r\n");
    date_back("work/PX.SAV");
    before = identity_of("work/PX.SAV");
    EXPECT_EQ(::chmod("work", 0311), 0);
  }
  ~UnlistedFolder() { ::chmod((dir.path() + "/work").c_str(), 0755); }
  UnlistedFolder(const UnlistedFolder&) = delete;
  UnlistedFolder& operator=(const UnlistedFolder&) = delete;
};

// What an ordinary user's run in the unlisted folder found wrong, as the child's result.
enum UnlistedRun : int {
  run_as_expected = 0,
  folder_was_listed,
  session_ended_early,
  copy_beside_failed,
  other_code_seen,
  no_copy_refused,
  no_copy_written,
  print_to_the_form_not_refused,
  print_not_written,
};

TEST(FormNeverWritten, AnOrdinaryUserInAFolderThatCannotBeListedCannotReachTheForm) {
  UnlistedFolder folder;
  WriteWatch watch("work/PX.SAV");
  ASSERT_TRUE(watch.watching());
  int run = run_without_privileges([&] {
    if (::chdir("work") != 0) return 250;
    // The folder is closed to this user: the form is known by its name alone.
    if (::opendir(".") != nullptr) return int{folder_was_listed};
    ScriptedPlatform io;
    io.environment["PXCNFG"] = "PRINT:PRN,NOBEEP";
    io.environment["BXQ_PRN"] = "HL.TXT";  // the printer is a hard link to the form
    io.keys = check_keys + print_keys + refused_keys + copy_keys("HL.TXT") + refused_keys + copy_keys("COPY.TXT") +
              "\x1b\x1b";
    RunState state;
    try {
      run_program(state, io);
    } catch (const ProgramEnd&) {
      // Esc at the menu: the program's end.
    } catch (const ScriptSpent&) {
      return int{session_ended_early};
    }
    if (!io.keys.empty()) return int{session_ended_early};
    // A path through the folder above, whose names are looked up one by one.
    FileChannels files(LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>(no_settings));
    try {
      files.open_output("..\\OTHER\\NEW.TXT", output_channel);
      files.write_bytes(output_channel, "beside\r\n");
      files.close(output_channel);
    } catch (const Failure&) {
      return int{copy_beside_failed};
    }
    return int{run_as_expected};
  });
  ASSERT_NE(run, without_privileges_failed) << "cannot drop the capabilities";
  EXPECT_EQ(run, run_as_expected);
  EXPECT_EQ(watch.writes(), 0) << "the form was opened for writing";
  expect_unchanged(folder.before, identity_of(folder.dir.path() + "/work/PX.SAV"));
  EXPECT_NE(folder.dir.read("work/COPY.TXT").find("NOTE: THE LINE NUMBERS"), std::string::npos);
  EXPECT_EQ(folder.dir.read("OTHER/NEW.TXT"), "beside\r\n");
}

TEST(FormNeverWritten, ACopyWhoseNameIsSwappedWithTheFormWhileItOpensNeverOpensTheForm) {
  UnlistedFolder folder;
  WriteWatch watch("work/PX.SAV");
  ASSERT_TRUE(watch.watching());
  // COPY.TXT and the hard link HL.TXT trade places without pause, so that the name the copy
  // goes to holds the form about half of the time.
  pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    for (;;) ::renameat2(AT_FDCWD, "work/COPY.TXT", AT_FDCWD, "work/HL.TXT", RENAME_EXCHANGE);
  }
  int run = run_without_privileges([&] {
    if (::chdir("work") != 0) return 250;
    FileChannels files(LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>(no_settings));
    int refused = 0, written = 0;
    for (int copy = 0; copy < 300; ++copy) {
      try {
        files.open_output("COPY.TXT", output_channel);
        files.write_bytes(output_channel, "messages\r\n");
        files.close(output_channel);
        ++written;
      } catch (const Failure& f) {
        files.close_all();
        if (f.code != failure_code::permission_denied) return int{other_code_seen};
        ++refused;
      }
    }
    if (refused == 0) return int{no_copy_refused};
    return written == 0 ? int{no_copy_written} : int{run_as_expected};
  });
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  ASSERT_NE(run, without_privileges_failed) << "cannot drop the capabilities";
  EXPECT_EQ(run, run_as_expected);
  EXPECT_EQ(watch.writes(), 0) << "the form was opened for writing";
  expect_unchanged(folder.before, identity_of(folder.dir.path() + "/work/PX.SAV"));
}


// bxq-print's PDF goes to a file by a Linux path, and never to the form: not by its name in any
// letter case, a path through the folder above, a hard link or a symbolic link; the same user
// writes a new file and replaces an old one beside it.
TEST(FormNeverWritten, BxqPrintOfAnOrdinaryUserInAFolderThatCannotBeListedNeverWritesTheForm) {
  UnlistedFolder folder;
  ASSERT_EQ(::symlink("PX.SAV", "work/LINK.PDF"), 0);
  folder.dir.write("job.prn", "A LINE\r\n");
  WriteWatch watch("work/PX.SAV");
  ASSERT_TRUE(watch.watching());
  int run = run_without_privileges([&] {
    if (::chdir("work") != 0) return 250;
    if (::opendir(".") != nullptr) return int{folder_was_listed};
    FakePrintSystem queues;
    auto print = [&](const std::string& output) {
      int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      StandardStreams streams(quiet, quiet);
      std::vector<std::string_view> args = {"-o", output, "../job.prn"};
      int status = bxq_print(args, streams, [](const std::string&) { return std::string(); },
                             {queues.opener(), queues.opener()}, "1.0");
      ::close(quiet);
      return status;
    };
    for (const char* form : {"PX.SAV", "px.sav", "../work/PX.SAV", "HL.TXT", "LINK.PDF"})
      if (print(form) != print_exit_failed) return int{print_to_the_form_not_refused};
    if (print("NEW.PDF") != print_exit_printed || print("COPY.TXT") != print_exit_printed)
      return int{print_not_written};
    return int{run_as_expected};
  });
  ASSERT_NE(run, without_privileges_failed) << "cannot drop the capabilities";
  EXPECT_EQ(run, run_as_expected);
  EXPECT_EQ(watch.writes(), 0) << "the form was opened for writing";
  expect_unchanged(folder.before, identity_of(folder.dir.path() + "/work/PX.SAV"));
  EXPECT_TRUE(folder.dir.read("work/NEW.PDF").starts_with("%PDF-"));
  EXPECT_TRUE(folder.dir.read("work/COPY.TXT").starts_with("%PDF-"));
}

}  // namespace
