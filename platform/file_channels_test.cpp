#include "platform/file_channels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/child_process.h"
#include "platform/failure.h"
#include "platform/termination.h"
#include "tests/support/temp_dir.h"

namespace {

// The code an operation raised, or 0 when it returned.
int code_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Failure& f) {
    return f.code;
  }
  return 0;
}

std::string all_bytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

struct Channels : ::testing::Test {
  TempDir dir;
  std::map<std::string, std::string> env;
  FileChannels files{[this](const std::string& name) {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
  }};

  // Opens, writes and closes channel 1; the code of the first failure, 0 when all went through.
  int copy_to(const std::string& name, std::string_view bytes = "line\r\n") {
    return code_of([&] {
      try {
        files.open_output(name, 1);
        files.write_bytes(1, bytes);
      } catch (const Failure&) {
        files.close_all();
        throw;
      }
      files.close(1);
    });
  }
};

// Runs `body` in a child process (for faults that need a changed process) and returns its result.
int in_child(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
constexpr int child_could_not_set_up = 200;

}  // namespace

TEST_F(Channels, RealFaultsGiveTheirCodes) {
  mkdir("folder", 0755);
  mkfifo("fifo", 0600);
  struct Case {
    const char* what;
    std::string name;
    std::string lpt1;  // BXQ_LPT1, for the cases that go through the device name
    int code;
  } cases[] = {
      {"full disk as a file name", "/dev/full", "", failure_code::disk_full},
      {"full disk as the device", "LPT1", "/dev/full", failure_code::disk_full},
      {"file in a missing folder", "MISSING/OUT.TXT", "", failure_code::path_not_found},
      {"device file in a missing folder", "LPT1", "/nonexistent/dir/out", failure_code::path_not_found},
      {"a file on the path where a folder should be", "fifo/OUT.TXT", "", failure_code::path_not_found},
      {"a folder", "folder", "", failure_code::path_file_access_error},
      {"a FIFO without a reader", "LPT1", dir.path() + "/fifo", failure_code::device_unavailable},
      {"a FIFO without a reader as a file name", "fifo", "", failure_code::device_unavailable},
      {"access denied even to root", "/sys/kernel/notes", "", failure_code::permission_denied},
      {"a name too long", std::string(300, 'N'), "", failure_code::bad_file_name},
      {"an empty name", "", "", failure_code::bad_file_name},
      {"a device node that is not there", "LPT1", "/dev/bxq-no-such-printer", failure_code::device_unavailable},
      {"a print command that fails", "LPT1", "|cat >/dev/null; exit 3", failure_code::device_fault},
      {"a print command killed", "LPT1", "|cat >/dev/null; kill -9 $$", failure_code::device_fault},
      {"a print command that takes nothing", "LPT1", "|exit 0", failure_code::device_fault},
      {"an empty print command", "LPT1", "| ", failure_code::bad_file_name},
      {"a report outside the table", "LPT1", "/proc/self/status", unlisted_failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env["BXQ_LPT1"] = c.lpt1;
    // Enough bytes that a command which took nothing cannot hide them in the pipe.
    EXPECT_EQ(copy_to(c.name, std::string(1 << 17, 'x')), c.code);
  }
  EXPECT_EQ(access("MISSING", F_OK), -1);
}

TEST_F(Channels, ReadingGivesFileNotFoundOrPathNotFound) {
  mkdir("folder", 0755);
  EXPECT_EQ(code_of([&] { files.open_input("PX.SAV", 2); }), failure_code::file_not_found);
  EXPECT_EQ(code_of([&] { files.open_input("NODIR/PX.SAV", 2); }), failure_code::path_not_found);
  EXPECT_EQ(code_of([&] { files.open_input("folder", 2); }), failure_code::path_file_access_error);
}

TEST_F(Channels, ReadOnlyFileSystemIsWriteProtected) {
  // A read-only mount of our own, in a mount namespace of our own: as root, permission bits
  // alone would not stop the write.
  std::string mount_point = dir.path() + "/ro";
  mkdir(mount_point.c_str(), 0755);
  int result = in_child([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mount_point.c_str(), "tmpfs", 0, nullptr) != 0)
      return child_could_not_set_up;
    int fd = open((mount_point + "/OLD.TXT").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0 || write(fd, "kept", 4) != 4 || close(fd) != 0) return child_could_not_set_up;
    if (mount("tmpfs", mount_point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return child_could_not_set_up;
    int old_file = copy_to(mount_point + "/OLD.TXT");
    int new_file = copy_to(mount_point + "/NEW.TXT");
    return old_file == failure_code::permission_denied && new_file == failure_code::permission_denied ? 0 : 1;
  });
  if (result == child_could_not_set_up) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(result, 0);
}

TEST_F(Channels, TooManyOpenFiles) {
  int result = in_child([&] {
    rlimit limit{0, 0};
    getrlimit(RLIMIT_NOFILE, &limit);
    int lowest_free = dup(0);
    close(lowest_free);
    limit.rlim_cur = static_cast<rlim_t>(lowest_free);
    FileChannels own([](const std::string&) { return std::string(); });
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return child_could_not_set_up;
    return code_of([&] { own.open_output("OUT.TXT", 1); });
  });
  if (result == child_could_not_set_up) GTEST_SKIP() << "cannot lower the file limit";
  EXPECT_EQ(result, failure_code::too_many_files);
}

TEST_F(Channels, FifoWhoseReaderNeverReadsTimesOut) {
  mkfifo("fifo", 0600);
  int reader = open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  env["BXQ_LPT1"] = dir.path() + "/fifo";
  env["BXQ_DEVICE_TIMEOUT"] = "0.3";
  files.open_output("LPT1", 1);
  // Far more than a pipe holds.
  EXPECT_EQ(code_of([&] { files.write_bytes(1, std::string(1 << 20, 'x')); }), failure_code::device_timeout);
  // A reader that goes away leaves a device that is not there, and the program runs on.
  close(reader);
  EXPECT_EQ(code_of([&] { files.write_bytes(1, "x"); }), failure_code::device_unavailable);
  files.close(1);
}

TEST_F(Channels, PrintCommandThatDoesNotEndIsEndedAtClose) {
  env["BXQ_LPT1"] = "|sleep 100";
  env["BXQ_DEVICE_TIMEOUT"] = "0.2";
  files.open_output("LPT1", 1);
  files.write_bytes(1, "x");
  EXPECT_EQ(code_of([&] { files.close(1); }), failure_code::device_timeout);
  EXPECT_EQ(code_of([&] { files.close(1); }), 0);  // nothing left to close
}

TEST_F(Channels, PrintCommandGetsEveryByteAndIsWaitedFor) {
  // The command is slow to finish: the copy is complete only because close waits for it.
  env["BXQ_PRN"] = "|cat > part; sleep 0.2; mv part printed";
  EXPECT_EQ(copy_to("PRN", all_bytes()), 0);
  EXPECT_EQ(dir.read("printed"), all_bytes());
}

TEST_F(Channels, PrintCommandThatEndsBeforeTakingEveryByteIsADeviceFault) {
  // A timeout longer than any command here: 24 instead of 25 would mean its end went unseen.
  env["BXQ_DEVICE_TIMEOUT"] = "300";
  const std::string small = "LINE 1\r\nLINE 2\r\n";
  std::string lines;  // far more than a pipe holds
  while (lines.size() < (1 << 20)) lines += small;
  const std::string& large = lines;
  for (const char* command : {"|sleep 0.5", "|read -r x; exit 0", "|dd bs=1 count=1 of=/dev/null 2>&1"}) {
    env["BXQ_LPT1"] = command;
    for (const std::string* job : {&small, &large})
      EXPECT_EQ(copy_to("LPT1", *job), failure_code::device_fault) << command << ", " << job->size() << " bytes";
  }
  // One that takes every byte is a print, even when it ends before its input is closed.
  env["BXQ_LPT1"] = "|head -c 16 >/dev/null";
  EXPECT_EQ(copy_to("LPT1", small), 0);
}

// Members of a process group that have not ended (a zombie has).
int live_in_group(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0, pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z') ++live;
  }
  return live;
}

TEST_F(Channels, NoPrintCommandOutlivesTheWayOut) {
  struct Way {
    const char* what;
    std::function<void()> leave;
  } ways[] = {
      {"the end of the program", [&] { files.close_all(); }},
      {"a signal while the close waits", [&] {
         request_termination(SIGTERM);
         EXPECT_THROW(files.close(1), ProgramEnd);
         request_termination(0);
       }},
      {"the device timeout", [&] { EXPECT_EQ(code_of([&] { files.close(1); }), failure_code::device_timeout); }},
  };
  env["BXQ_DEVICE_TIMEOUT"] = "0.2";
  // The shell and what it started run in a group of their own, numbered as the shell.
  env["BXQ_LPT1"] = "|echo $$ > group; sleep 100 & sleep 100";
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    unlink("group");
    files.open_output("LPT1", 1);
    files.write_bytes(1, "x");
    for (int i = 0; i < 500 && dir.read("group").empty(); ++i) usleep(10'000);
    pid_t group = std::atoi(dir.read("group").c_str());
    ASSERT_GT(group, 0);
    EXPECT_GT(live_in_group(group), 1);
    way.leave();
    EXPECT_EQ(live_in_group(group), 0);
  }
}

TEST_F(Channels, PrintCommandKeepsWhatTheProgramWasStartedWithIgnored) {
  int result = in_child([&] {
    ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    take_start_signal_dispositions();
    env["BXQ_LPT1"] = "|grep SigIgn /proc/$$/status > ignored; cat >/dev/null";
    if (copy_to("LPT1") != 0) return child_could_not_set_up;
    unsigned long mask = std::strtoul(dir.read("ignored").substr(7).c_str(), nullptr, 16);
    auto bit = [](int signo) { return 1UL << (signo - 1); };
    // SIGHUP stays ignored; what this program ignores for itself (SIGPIPE, SIGXFSZ) does not.
    // The C library's own real-time signals, above 31, are its business.
    return (mask & (bit(32) - 1)) == bit(SIGHUP) ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}

TEST_F(Channels, DeviceFileIsAppendedToAndTakesBytesRaw) {
  env["BXQ_LPT2"] = dir.path() + "/printer.out";
  EXPECT_EQ(copy_to("LPT2", all_bytes()), 0);
  EXPECT_EQ(copy_to("LPT2", "more"), 0);
  EXPECT_EQ(dir.read("printer.out"), all_bytes() + "more");
}

TEST_F(Channels, CopyFileIsEmptiedAndNamesResolveLikeDos) {
  mkdir("SUB", 0755);
  mkdir("floppy", 0755);
  env["BXQ_DRIVE_A"] = dir.path() + "/floppy";
  dir.write("SUB/OUT.TXT", "an older and longer text");
  EXPECT_EQ(copy_to("SUB\\OUT.TXT", "new"), 0);
  EXPECT_EQ(dir.read("SUB/OUT.TXT"), "new");
  EXPECT_EQ(copy_to("A:\\MSGS.TXT", "a"), 0);
  EXPECT_EQ(copy_to("A:NEXT.TXT", "b"), 0);
  EXPECT_EQ(dir.read("floppy/MSGS.TXT"), "a");
  EXPECT_EQ(dir.read("floppy/NEXT.TXT"), "b");
  // A drive without a setting is a path that does not exist, and nothing is written elsewhere.
  EXPECT_EQ(copy_to("B:\\MSGS.TXT"), failure_code::path_not_found);
  EXPECT_EQ(access("B:", F_OK), -1);
  EXPECT_EQ(access("B:/MSGS.TXT", F_OK), -1);
}

TEST_F(Channels, SavedFormIsNeverWrittenOver) {
  const std::string bill = "BILL\r\nFIELDS\r\n";
  mkdir("SUB", 0755);
  auto refused = [&](const std::string& name) { return copy_to(name, "messages") == failure_code::permission_denied; };

  dir.write("PX.SAV", bill);
  symlink("PX.SAV", "LINK.TXT");
  link("PX.SAV", "HARD.TXT");
  EXPECT_TRUE(refused("PX.SAV"));
  EXPECT_TRUE(refused("px.sav"));
  EXPECT_TRUE(refused("SUB\\..\\PX.SAV"));
  EXPECT_TRUE(refused(dir.path() + "/PX.SAV"));
  EXPECT_TRUE(refused("LINK.TXT"));
  EXPECT_TRUE(refused("HARD.TXT"));
  env["BXQ_LPT1"] = "PX.SAV";
  EXPECT_TRUE(refused("LPT1"));
  env["BXQ_LPT1"] = dir.path() + "/LINK.TXT";
  EXPECT_TRUE(refused("LPT1"));
  EXPECT_EQ(dir.read("PX.SAV"), bill);

  // Saved in lower case by a forms program on a case-sensitive disk.
  rename("PX.SAV", "px.sav");
  EXPECT_TRUE(refused("PX.SAV"));
  EXPECT_TRUE(refused("HARD.TXT"));
  EXPECT_EQ(dir.read("px.sav"), bill);

  // A file of that name elsewhere is an ordinary file.
  EXPECT_EQ(copy_to("SUB\\PX.SAV", "messages"), 0);
  EXPECT_EQ(dir.read("SUB/PX.SAV"), "messages");
}

TEST_F(Channels, SerialLineIsSetRawAt9600WithoutFlowControl) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave = ptsname(master);
  env["BXQ_COM2"] = slave;
  files.open_output("COM2", 1);
  files.write_bytes(1, "A\nB\r\n\x1a");
  int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
  termios tio;
  ASSERT_EQ(tcgetattr(fd, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B9600);
  EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL), static_cast<tcflag_t>(CS8 | CLOCAL));
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  close(fd);
  char got[16] = {};
  EXPECT_EQ(read(master, got, sizeof got), 6);
  EXPECT_EQ(std::string(got, 6), "A\nB\r\n\x1a");
  files.close(1);
  close(master);
}

TEST(PrinterStatus, PaperOutOffLineAndFault) {
  // Status bytes as the lp and usblp drivers report them: paper out 0x20, selected 0x10,
  // error line 0x08 (active low).
  constexpr int selected = 0x10, no_error = 0x08, paper_out = 0x20;
  EXPECT_EQ(failure_code_for_printer_status(selected | no_error), 0);
  EXPECT_EQ(failure_code_for_printer_status(selected | no_error | paper_out), failure_code::out_of_paper);
  EXPECT_EQ(failure_code_for_printer_status(no_error), failure_code::device_fault);
  EXPECT_EQ(failure_code_for_printer_status(selected), failure_code::device_fault);
  // Without a status, the drivers' own reports: paper out as a full device, a fault as an I/O error.
  EXPECT_EQ(failure_code_for(ENOSPC, Access::printer), failure_code::out_of_paper);
  EXPECT_EQ(failure_code_for(ENOSPC, Access::create), failure_code::disk_full);
  EXPECT_EQ(failure_code_for(EIO, Access::printer), failure_code::device_fault);
  EXPECT_EQ(failure_code_for(EIO, Access::create), failure_code::device_io_error);
}

TEST_F(Channels, RequestToEndCutsDeviceWaitsShort) {
  // The default timeout of 30 seconds: only the request can end these waits early.
  mkfifo("fifo", 0600);
  int reader = open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  env["BXQ_LPT1"] = dir.path() + "/fifo";
  env["BXQ_COM1"] = "|sleep 2";
  files.open_output("LPT1", 1);
  files.open_output("COM1", 2);
  files.write_bytes(2, "x");
  request_termination(SIGTERM);
  EXPECT_THROW(files.write_bytes(1, std::string(1 << 20, 'x')), ProgramEnd);
  EXPECT_THROW(files.close(2), ProgramEnd);
  request_termination(0);
  close(reader);
}
