#include "devices/print_command_log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "devices/output_devices.h"
#include "files/file_channels.h"
#include "platform/failure.h"
#include "tests/support/temp_dir.h"

namespace {

struct PrintLog : ::testing::Test {
  TempDir dir;
  std::map<std::string, std::string> env{{"XDG_STATE_HOME", dir.path() + "/state"}, {"BXQ_DEVICE_TIMEOUT", "300"}};
  FileChannels files{LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>([this](const std::string& name) {
                       auto it = env.find(name);
                       return it == env.end() ? std::string() : it->second;
                     })};
  std::string log = dir.path() + "/state/bxq/print.log";

  // The closing line the channels keep about the print commands, and forgets it; empty when none is.
  std::string take_print_command_notice() {
    std::vector<std::string> notices = files.take_notices();
    EXPECT_LE(notices.size(), 1u);
    return notices.empty() ? "" : notices[0];
  }

  // Prints a short job through the command; the code of its failure, 0 when it printed.
  int print_with(const std::string& command) {
    env["BXQ_PRN"] = "|" + command;
    try {
      files.open_output("PRN", 1);
      files.write_bytes(1, "LINE 1\r\nLINE 2\r\n");
      files.close(1);
    } catch (const Failure& f) {
      files.close_all();
      return f.code;
    }
    return 0;
  }
  std::string log_text() const { return dir.read("state/bxq/print.log"); }
  static mode_t mode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
};

TEST_F(PrintLog, AFailedCommandsWordsAreKeptAndTheClosingLineSaysWhere) {
  EXPECT_EQ(print_with("cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1"),
            failure_code::device_fault);
  std::string text = log_text();
  EXPECT_NE(text.find(" print command: cat >/dev/null; echo"), std::string::npos) << text;
  EXPECT_NE(text.find("failed: it ended with status 1\nits error output:\nlp: The printer or class does not exist.\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(mode_of(dir.path() + "/state/bxq"), 0700u);
  EXPECT_EQ(mode_of(log), 0600u);
  EXPECT_EQ(take_print_command_notice(), "a print command failed; what it wrote to its error output is in " + log);
  EXPECT_EQ(take_print_command_notice(), "");
}

TEST_F(PrintLog, TheClosingLineQuotesAPathOfTheSettingsEscaped) {
  env["XDG_STATE_HOME"] = dir.path() + "/state\x1b]2;x\x07";
  EXPECT_EQ(print_with("cat >/dev/null; echo no such queue >&2; exit 1"), failure_code::device_fault);
  EXPECT_EQ(take_print_command_notice(), "a print command failed; what it wrote to its error output is in " +
                                             dir.path() + "/state\\x1b]2;x\\x07/bxq/print.log");
  ::chmod(("state\x1b]2;x\x07/bxq"), 0777);
  EXPECT_EQ(print_with("cat >/dev/null; echo no such queue >&2; exit 1"), failure_code::device_fault);
  EXPECT_TRUE(take_print_command_notice().ends_with("/state\\x1b]2;x\\x07/bxq: not a folder of this user's alone"));
}

TEST_F(PrintLog, EachJobTellsHowItEnded) {
  struct Case {
    const char* command;
    int code;
    const char* logged;  // the outcome line; empty: nothing is logged
  } cases[] = {
      {"cat >/dev/null", 0, ""},
      {"cat >/dev/null; echo warming up >&2", 0, "it ended with status 0\nits error output:\nwarming up\n"},
      {"exit 0", failure_code::device_fault,
       "failed: it ended before it had taken every byte; it ended with status 0\nits error output: none\n"},
      {"cat >/dev/null; kill -9 $$", failure_code::device_fault, "failed: it was ended by signal 9 (Killed)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ::unlink(log.c_str());
    EXPECT_EQ(print_with(c.command), c.code);
    if (*c.logged == '\0')
      EXPECT_NE(::access(log.c_str(), F_OK), 0);
    else
      EXPECT_NE(log_text().find(c.logged), std::string::npos) << log_text();
  }
  EXPECT_EQ(take_print_command_notice(),
            "2 print jobs failed; what their commands wrote to their error output is in " + log);
}

TEST_F(PrintLog, OnlyTheEndOfALongErrorOutputIsKeptAndTheCommandNeverWaitsForRoomToWriteIt) {
  // Far more than a pipe holds, written before the command reads its input.
  EXPECT_EQ(print_with("head -c 300000 /dev/zero | tr '\\0' e >&2; echo the reason >&2; cat >/dev/null; exit 2"),
            failure_code::device_fault);
  std::string text = log_text();
  EXPECT_NE(text.find("its error output (the last 4096 of 300011 bytes):\n" + std::string(4085, 'e') + "the reason\n"),
            std::string::npos);
  EXPECT_LT(text.size(), 4096u + 300u);
}

TEST_F(PrintLog, ACommandThatWritesWithoutEndIsEndedAtTheDeviceTimeout) {
  env["BXQ_DEVICE_TIMEOUT"] = "0.5";
  EXPECT_EQ(print_with("yes error >&2"), failure_code::device_timeout);
  std::string text = log_text();
  EXPECT_NE(text.find("failed: it was still running after the device timeout, and was ended\n"), std::string::npos);
  EXPECT_NE(text.find("its error output (the last 4096 of "), std::string::npos);
  EXPECT_NE(text.find("error\nerror\nerror\n"), std::string::npos);
}

TEST_F(PrintLog, TheLogIsNeverAWayToWriteElsewhere) {
  dir.write("mine.txt", "kept");
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string reason;  // what the notice ends with
  } cases[] = {
      {"the log is a link", [&] { ::symlink((dir.path() + "/mine.txt").c_str(), log.c_str()); },
       "/print.log: a symbolic link, which is not followed"},
      {"the log is a second name of another file", [&] { ::link((dir.path() + "/mine.txt").c_str(), log.c_str()); },
       "/print.log: not a plain file of this user's"},
      {"the log's folder is a link", [&] {
         ::rmdir((dir.path() + "/state/bxq").c_str());
         ::mkdir("elsewhere", 0700);
         ::symlink((dir.path() + "/elsewhere").c_str(), (dir.path() + "/state/bxq").c_str());
       },
       ": a symbolic link, which is not followed"},
      {"the log's folder is open to others", [&] { ::chmod((dir.path() + "/state/bxq").c_str(), 0777); },
       ": not a folder of this user's alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::mkdir("state", 0700);
    ::mkdir("state/bxq", 0700);
    c.prepare();
    // The job goes on as it would without a log.
    EXPECT_EQ(print_with("cat >/dev/null; echo no such queue >&2; exit 1"), failure_code::device_fault);
    EXPECT_EQ(dir.read("mine.txt"), "kept");
    EXPECT_EQ(::access("elsewhere/print.log", F_OK), -1);
    std::string notice = take_print_command_notice();
    EXPECT_TRUE(notice.starts_with("a print command failed; the error output of a print command could not be kept: " +
                                   dir.path() + "/state/bxq"))
        << notice;
    EXPECT_TRUE(notice.ends_with(c.reason)) << notice;
    std::filesystem::remove_all(dir.path() + "/state");
  }
  // Nowhere to keep it at all.
  env.erase("XDG_STATE_HOME");
  EXPECT_EQ(print_with("cat >/dev/null; echo words >&2"), 0);
  EXPECT_EQ(take_print_command_notice(),
            "the error output of a print command could not be kept: "
            "neither XDG_STATE_HOME nor HOME is set to a folder");
}

TEST_F(PrintLog, TheStateFolderIsUnderHomeWithoutItsOwnSettingAndTheLogStaysSmall) {
  EXPECT_EQ(print_log_folder([](const std::string& name) { return name == "HOME" ? "/home/u" : ""; }),
            "/home/u/.local/state/bxq");
  EXPECT_EQ(print_log_folder([](const std::string& name) { return name == "HOME" ? "/home/u" : "relative"; }),
            "/home/u/.local/state/bxq");
  EXPECT_EQ(print_log_folder([](const std::string&) { return std::string(); }), "");

  env.erase("XDG_STATE_HOME");
  env["HOME"] = dir.path() + "/home";
  ::mkdir("home", 0755);
  std::string in_home = dir.path() + "/home/.local/state/bxq/print.log";
  const std::string wordy = "cat >/dev/null; head -c 5000 /dev/zero | tr '\\0' w >&2; exit 1";
  for (int job = 0; job < 40; ++job) EXPECT_EQ(print_with(wordy), failure_code::device_fault);
  struct stat now {}, old {};
  ASSERT_EQ(::stat(in_home.c_str(), &now), 0);
  ASSERT_EQ(::stat((in_home + ".old").c_str(), &old), 0);
  EXPECT_LE(now.st_size, static_cast<off_t>(print_log_bound));
  EXPECT_LE(old.st_size, static_cast<off_t>(print_log_bound));
  EXPECT_EQ(mode_of(dir.path() + "/home/.local"), 0700u);
}

}  // namespace
