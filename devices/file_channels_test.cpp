#include "devices/file_channels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sched.h>
#include <set>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <dirent.h>
#include <strings.h>

#include "platform/child_process.h"
#include "platform/failure.h"
#include "platform/termination.h"
#include "tests/support/failure_code_of.h"
#include "tests/support/temp_dir.h"

namespace {

// Every line of an open input channel, read as a form is, a hundred lines at a time.
std::vector<std::string> read_all_lines(FileChannels& files, int channel) {
  std::vector<std::string> all;
  ReadText text;
  std::vector<std::string_view> lines(100);
  int stored = 0;
  do {
    stored = 0;
    files.read_lines(channel, text, lines, stored);
    all.insert(all.end(), lines.begin(), lines.begin() + stored);
  } while (stored == static_cast<int>(lines.size()));
  return all;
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
    return failure_code_of([&] {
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

  // Makes LPT1 a FIFO whose reader never reads; returns the reader's descriptor.
  int printer_that_never_reads() {
    mkfifo("fifo", 0600);
    int reader = open("fifo", O_RDONLY | O_NONBLOCK);
    env["BXQ_LPT1"] = dir.path() + "/fifo";
    return reader;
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

// The names in the current directory that differ from `name` at most in letter case.
// The descriptors the process holds open, each with what it leads to.
std::map<std::string, std::string> open_descriptors() {
  std::map<std::string, std::string> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code gone;  // the listing's own descriptor is closed by now
    open[entry.path().filename()] = std::filesystem::read_symlink(entry.path(), gone).string();
  }
  return open;
}

std::set<std::string> spellings_of(const std::string& name) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) found.insert(entry.path().filename());
  return found;
}

// Counts every open, write and change of one file (by its inode, whatever name reaches it).
class FileWatch {
 public:
  explicit FileWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    watching_ = fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB) >= 0;
  }
  ~FileWatch() { close(fd_); }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  bool watching() const { return watching_; }
  int events() {
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = read(fd_, buffer, sizeof buffer)) > 0)
      for (char* at = buffer; at < buffer + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
        ++seen_;
    return seen_;
  }

 private:
  int fd_;
  bool watching_ = false;
  int seen_ = 0;
};

struct FileState {
  ino_t inode;
  timespec modified, changed;
  std::string bytes;
};
FileState state_of(const TempDir& dir, const std::string& name) {
  struct stat st {};
  EXPECT_EQ(lstat(name.c_str(), &st), 0) << name;
  return {st.st_ino, st.st_mtim, st.st_ctim, dir.read(name)};
}
void expect_same(const FileState& before, const FileState& after) {
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
  EXPECT_EQ(after.changed.tv_sec, before.changed.tv_sec);
  EXPECT_EQ(after.changed.tv_nsec, before.changed.tv_nsec);
  EXPECT_EQ(after.bytes, before.bytes);
}

}  // namespace

TEST_F(Channels, RealFaultsGiveTheirCodes) {
  mkdir("folder", 0755);
  mkfifo("fifo", 0600);
  symlink("ROUND.TXT", "LOOP.TXT");
  symlink("LOOP.TXT", "ROUND.TXT");
  symlink("CIRCLE", "CIRCLE");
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
      {"a report outside the table", "LPT1", "/proc/self/status", failure_code::unlisted},
      {"links that lead round in a circle", "LOOP.TXT", "", failure_code::path_file_access_error},
      {"a device setting that does", "LPT1", "ROUND.TXT", failure_code::path_file_access_error},
      {"a folder on the path that does", "CIRCLE\\OUT.TXT", "", failure_code::path_file_access_error},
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
  EXPECT_EQ(failure_code_of([&] { files.open_input("PX.SAV", 2); }), failure_code::file_not_found);
  EXPECT_EQ(failure_code_of([&] { files.open_input("NODIR/PX.SAV", 2); }), failure_code::path_not_found);
  EXPECT_EQ(failure_code_of([&] { files.open_input("folder", 2); }), failure_code::path_file_access_error);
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

TEST_F(Channels, WithoutTheProcessFolderOutputStillGoesWhereItWasJudgedToGo) {
  // /proc hidden in a mount namespace of our own: the file judged is opened by its name, and
  // only when that name still leads to it.
  dir.write("PX.SAV", "BILL\r\n");
  link("PX.SAV", "HARD.TXT");
  dir.write("OLD.TXT", "an older and longer text");
  int result = in_child([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0)
      return child_could_not_set_up;
    env["BXQ_LPT1"] = dir.path() + "/printer.out";
    bool written = copy_to("OLD.TXT", "new") == 0 && copy_to("NEW.TXT", "n") == 0 && copy_to("LPT1", "p") == 0;
    bool refused = copy_to("HARD.TXT") == failure_code::permission_denied;
    return written && refused ? 0 : 1;
  });
  if (result == child_could_not_set_up) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dir.read("OLD.TXT"), "new");
  EXPECT_EQ(dir.read("NEW.TXT"), "n");
  EXPECT_EQ(dir.read("printer.out"), "p");
  EXPECT_EQ(dir.read("PX.SAV"), "BILL\r\n");
}

TEST_F(Channels, TooManyOpenFiles) {
  int result = in_child([&] {
    rlimit limit{0, 0};
    getrlimit(RLIMIT_NOFILE, &limit);
    int lowest_free = dup(0);
    close(lowest_free);
    limit.rlim_cur = static_cast<rlim_t>(lowest_free);
    FileChannels own([](const std::string&) { return std::string(); });
    // A first call before the limit: the undefined-behaviour checker looks at an object's type
    // at its first call through a means that itself needs a free descriptor.
    own.close(1);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return child_could_not_set_up;
    return failure_code_of([&] { own.open_output("OUT.TXT", 1); });
  });
  if (result == child_could_not_set_up) GTEST_SKIP() << "cannot lower the file limit";
  EXPECT_EQ(result, failure_code::too_many_files);
}

TEST_F(Channels, FifoWhoseReaderNeverReadsTimesOut) {
  int reader = printer_that_never_reads();
  ASSERT_GE(reader, 0);
  env["BXQ_DEVICE_TIMEOUT"] = "0.3";
  files.open_output("LPT1", 1);
  // Far more than a pipe holds.
  EXPECT_EQ(failure_code_of([&] { files.write_bytes(1, std::string(1 << 20, 'x')); }), failure_code::device_timeout);
  // A reader that goes away leaves a device that is not there, and the program runs on.
  close(reader);
  EXPECT_EQ(failure_code_of([&] { files.write_bytes(1, "x"); }), failure_code::device_unavailable);
  files.close(1);
}

TEST_F(Channels, PrintCommandThatDoesNotEndIsEndedAtClose) {
  env["BXQ_LPT1"] = "|sleep 100";
  env["BXQ_DEVICE_TIMEOUT"] = "0.2";
  files.open_output("LPT1", 1);
  files.write_bytes(1, "x");
  EXPECT_EQ(failure_code_of([&] { files.close(1); }), failure_code::device_timeout);
  EXPECT_EQ(failure_code_of([&] { files.close(1); }), 0);  // nothing left to close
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
      {"the device timeout", [&] { EXPECT_EQ(failure_code_of([&] { files.close(1); }), failure_code::device_timeout); }},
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
    // The shell may not have started its two sleeps yet on a busy machine.
    for (int i = 0; i < 500 && live_in_group(group) < 3; ++i) usleep(10'000);
    EXPECT_EQ(live_in_group(group), 3);
    way.leave();
    EXPECT_EQ(live_in_group(group), 0);
  }
}

TEST_F(Channels, WhatAPrintCommandLeavesRunningEndsWithItsJob) {
  struct Case {
    const char* command;
    int code;  // the job's outcome, decided by the shell alone
  } cases[] = {
      {"|echo $$ > group; cat >/dev/null; sleep 100 &", 0},
      {"|echo $$ > group; cat >/dev/null; sleep 100 & exit 3", failure_code::device_fault},
      {"|echo $$ > group; sleep 100 & exit 0", failure_code::device_fault},
      // One that does not go at SIGTERM is killed a second later.
      {"|echo $$ > group; cat >/dev/null; (trap '' TERM; sleep 100) &", 0},
  };
  env["BXQ_DEVICE_TIMEOUT"] = "300";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    unlink("group");
    env["BXQ_LPT1"] = c.command;
    EXPECT_EQ(copy_to("LPT1", std::string(1 << 17, 'x')), c.code);
    pid_t group = std::atoi(dir.read("group").c_str());
    ASSERT_GT(group, 0);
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

  // The file that was read as the form stays the form under any name it is given later.
  files.open_input("px.sav", 2);
  files.close(2);
  rename("px.sav", "KEPT.SAV");
  EXPECT_TRUE(refused("KEPT.SAV"));
  EXPECT_TRUE(refused("HARD.TXT"));
  EXPECT_EQ(dir.read("KEPT.SAV"), bill);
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
  int reader = printer_that_never_reads();
  ASSERT_GE(reader, 0);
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

TEST_F(Channels, TheFormIsFoundInAnyLetterCaseAndTheSameOneEveryTime) {
  struct Case {
    std::vector<std::string> on_disk;
    std::string read;
  } cases[] = {
      {{"PX.SAV"}, "PX.SAV"},
      {{"px.sav"}, "px.sav"},
      {{"Px.Sav"}, "Px.Sav"},
      {{"px.sav", "PX.SAV"}, "PX.SAV"},  // the exact name first
      {{"px.sav", "Px.Sav"}, "Px.Sav"},  // else the first in byte order
      {{"pX.sav", "px.SAV", "Px.sav"}, "Px.sav"},
  };
  for (const Case& c : cases) {
    // Created in both orders, so that the order of the folder's entries cannot decide.
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(c.read + (reversed ? " (created in reverse)" : ""));
      TempDir own;
      std::vector<std::string> names = c.on_disk;
      if (reversed) std::reverse(names.begin(), names.end());
      for (const std::string& name : names) own.write(name, name + "\r\n");
      files.open_input("PX.SAV", 2);
      EXPECT_EQ(read_all_lines(files, 2), std::vector<std::string>{c.read});
      files.close(2);
    }
  }
  // Arguments of the batch checker are Linux paths, taken exactly.
  dir.write("px.sav", "lower\r\n");
  FileChannels exact([](const std::string&) { return std::string(); }, LetterCase::exact);
  EXPECT_EQ(failure_code_of([&] { exact.open_input("PX.SAV", 2); }), failure_code::file_not_found);
}

TEST_F(Channels, CopyNamesLeadToTheEntriesThatExistInAnyLetterCase) {
  mkdir("reports", 0755);
  struct Case {
    const char* typed;
    const char* on_disk;  // the only entry of that name before the copy; none when empty
    const char* written;  // where the copy goes
  } cases[] = {
      {"REPORTS\\MSGS.TXT", "reports/msgs.txt", "reports/msgs.txt"},
      // a name that exists in no letter case is created as typed
      {"REPORTS\\NEW.TXT", "", "reports/NEW.TXT"},
      // the letters at both ends of the alphabet; the bytes beside them are no letters
      {"AZ.TXT", "az.txt", "az.txt"},
      {"@X.TXT", "`x.txt", "@X.TXT"},
      {"[X.TXT", "{x.txt", "[X.TXT"},
      // an entry that the name begins with is another name
      {"LOG.TXT", "log", "LOG.TXT"},
  };
  const std::map<std::string, std::string> descriptors = open_descriptors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string older = "an older and longer text";
    if (*c.on_disk != '\0') dir.write(c.on_disk, older);
    EXPECT_EQ(copy_to(c.typed, "new"), 0);
    EXPECT_EQ(dir.read(c.written), "new");
    if (*c.on_disk != '\0' && std::string_view(c.on_disk) != c.written) {
      EXPECT_EQ(dir.read(c.on_disk), older);
    }
  }
  EXPECT_EQ(spellings_of("reports"), std::set<std::string>{"reports"});
  EXPECT_EQ(spellings_of("az.txt"), std::set<std::string>{"az.txt"});
  EXPECT_EQ(open_descriptors(), descriptors);  // no folder of the way is left open
  EXPECT_EQ(copy_to("MISSING\\NEW.TXT"), failure_code::path_not_found);

  // Two folders that differ in case only: the first in byte order, whichever came first.
  for (const auto& [first, second] : {std::pair{"docs", "Docs"}, std::pair{"Mail", "mail"}}) {
    mkdir(first, 0755);
    mkdir(second, 0755);
  }
  EXPECT_EQ(copy_to("DOCS\\A.TXT", "a"), 0);
  EXPECT_EQ(copy_to("MAIL\\B.TXT", "b"), 0);
  EXPECT_EQ(dir.read("Docs/A.TXT"), "a");
  EXPECT_EQ(dir.read("Mail/B.TXT"), "b");

  // Below a drive's folder names are matched the same way; the folder itself is a Linux
  // path, taken as set.
  mkdir("Floppy", 0755);
  mkdir("Floppy/docs", 0755);
  env["BXQ_DRIVE_A"] = dir.path() + "/Floppy";
  env["BXQ_DRIVE_B"] = dir.path() + "/floppy";
  EXPECT_EQ(copy_to("A:\\DOCS\\OUT.TXT", "f"), 0);
  EXPECT_EQ(dir.read("Floppy/docs/OUT.TXT"), "f");
  EXPECT_EQ(copy_to("B:OUT.TXT"), failure_code::path_not_found);

  // A device name is a device, whatever file of that name is in the folder.
  dir.write("lpt1", "mine");
  env["BXQ_LPT1"] = dir.path() + "/printer.out";
  EXPECT_EQ(copy_to("LPT1", "printed"), 0);
  EXPECT_EQ(dir.read("printer.out"), "printed");
  EXPECT_EQ(dir.read("lpt1"), "mine");
}

TEST_F(Channels, TheFormIsRefusedByAnyNameBeforeAnythingIsOpened) {
  const std::string bill = "BILL\r\nFIELDS\r\n";
  for (const char* on_disk : {"PX.SAV", "px.sav", "Px.Sav"}) {
    SCOPED_TRACE(on_disk);
    TempDir own;
    own.write(on_disk, bill);
    mkdir("SUB", 0755);
    symlink(on_disk, "LINK.TXT");
    symlink("LINK.TXT", "CHAIN.TXT");
    symlink((own.path() + "/" + on_disk).c_str(), "SUB/UP.TXT");
    link(on_disk, "HARD.TXT");
    link(on_disk, "SUB/HARD.TXT");
    FileState before = state_of(own, on_disk);
    FileWatch watch(on_disk);
    ASSERT_TRUE(watch.watching());
    env["BXQ_DRIVE_C"] = own.path();

    for (const char* typed :
         {"PX.SAV", "px.sav", "Px.Sav", "pX.SaV", "SUB\\..\\PX.SAV", "C:\\PX.SAV", "LINK.TXT", "CHAIN.TXT",
          "HARD.TXT", "SUB\\HARD.TXT", "SUB\\UP.TXT", "/PROC/SELF/CWD/PX.SAV", "/PROC/SELF/CWD/LINK.TXT"}) {
      SCOPED_TRACE(typed);
      EXPECT_EQ(copy_to(typed, "messages"), failure_code::permission_denied);
    }
    for (const std::string& setting : {std::string("PX.SAV"), std::string("px.SAV"), own.path() + "/LINK.TXT",
                                       std::string("/proc/self/cwd/HARD.TXT"), std::string("SUB/UP.TXT")}) {
      SCOPED_TRACE(setting);
      env["BXQ_LPT1"] = setting;
      EXPECT_EQ(copy_to("LPT1", "messages"), failure_code::permission_denied);
    }
    EXPECT_EQ(watch.events(), 0) << "the form was opened or changed";
    expect_same(before, state_of(own, on_disk));
    EXPECT_EQ(spellings_of("PX.SAV"), std::set<std::string>{on_disk});
  }
}

TEST_F(Channels, NoFormIsCreatedThroughALink) {
  mkdir("SUB", 0755);
  const std::vector<std::pair<std::string, std::string>> links = {
      {"DANGLING", "PX.SAV"},         {"LOWER", "px.sav"},          {"CHAIN", "DANGLING"},
      {"FULL", dir.path() + "/Px.Sav"}, {"PROC", "/proc/self/cwd/PX.SAV"}, {"SUB/UP", "../PX.SAV"},
  };
  for (const auto& [name, target] : links) symlink(target.c_str(), name.c_str());
  EXPECT_EQ(copy_to("PX.SAV"), failure_code::permission_denied);
  for (const auto& [name, target] : links) {
    SCOPED_TRACE(name);
    std::string typed = name;
    std::replace(typed.begin(), typed.end(), '/', '\\');
    EXPECT_EQ(copy_to(typed), failure_code::permission_denied);
    env["BXQ_LPT1"] = name;
    EXPECT_EQ(copy_to("LPT1"), failure_code::permission_denied);
  }
  EXPECT_EQ(spellings_of("PX.SAV"), std::set<std::string>{});

  // A dangling link that leads elsewhere creates its target: where it leads was checked.
  symlink("SUB/NEW.TXT", "ELSEWHERE");
  EXPECT_EQ(copy_to("ELSEWHERE", "copied"), 0);
  EXPECT_EQ(dir.read("SUB/NEW.TXT"), "copied");

  // A form that is itself a dangling link: where it points, in this folder or another, is
  // where the form would be; the same name in another folder is no form.
  struct FormLink {
    const char* target;
    const char* refused;
    const char* allowed;
    const char* allowed_path;
  } form_links[] = {
      {"FUTURE.SAV", "FUTURE.SAV", "SUB\\FUTURE.SAV", "SUB/FUTURE.SAV"},
      {"SUB/FUTURE.SAV", "SUB\\FUTURE.SAV", "FUTURE.SAV", "FUTURE.SAV"},
  };
  for (const FormLink& l : form_links) {
    SCOPED_TRACE(l.target);
    unlink("PX.SAV");
    symlink(l.target, "PX.SAV");
    EXPECT_EQ(copy_to(l.refused), failure_code::permission_denied);
    EXPECT_EQ(access(l.target, F_OK), -1);
    EXPECT_EQ(copy_to(l.allowed, "copied"), 0);
    EXPECT_EQ(dir.read(l.allowed_path), "copied");
    unlink(l.allowed_path);
  }
}

TEST_F(Channels, NoNodeIsCreatedInTheDeviceFolderHoweverThePathIsSpelt) {
  // Fresh names, removed even when the test fails.
  std::string base = "bxq-test-" + std::to_string(getpid()) + "-";
  struct Removed {
    std::vector<std::string> paths;
    ~Removed() {
      for (const std::string& p : paths) unlink(p.c_str());
    }
  } created;
  for (char k = '1'; k <= '5'; ++k) created.paths.push_back("/dev/" + base + k);
  std::string up;
  for (int i = 0; i < 40; ++i) up += "../";
  symlink("/dev", "DEVLINK");
  symlink(created.paths[4].c_str(), "NODE");
  const std::string settings[] = {"//dev/" + base + "1", "/./dev/" + base + "2", up + "dev/" + base + "3",
                                  "DEVLINK/" + base + "4", "NODE"};
  for (const std::string& setting : settings) {
    SCOPED_TRACE(setting);
    env["BXQ_LPT2"] = setting;
    EXPECT_EQ(copy_to("LPT2"), failure_code::device_unavailable);
  }
  for (const std::string& p : created.paths) EXPECT_EQ(access(p.c_str(), F_OK), -1) << p << " was created";
  // A folder of that name elsewhere is an ordinary folder.
  mkdir("dev", 0755);
  env["BXQ_LPT2"] = "dev/printer.out";
  EXPECT_EQ(copy_to("LPT2", "printed"), 0);
  EXPECT_EQ(dir.read("dev/printer.out"), "printed");
  // A link to a node that is there is followed to it, as the links to serial lines are.
  symlink("/dev/null", "BY-ID");
  env["BXQ_LPT2"] = "BY-ID";
  EXPECT_EQ(copy_to("LPT2", "printed"), 0);
}

TEST_F(Channels, EachFileOfABatchComesInWholeWhateverTheFileBeforeLeftInTheReadAhead) {
  // A channel takes over the read-ahead of the one closed before it: a shorter file after a
  // longer one shows none of the longer one's bytes, and a longer one after it comes in whole.
  FileChannels batch([](const std::string&) { return std::string(); }, LetterCase::exact, InputKinds::streams);
  std::string middle(5000, 'x');
  dir.write("long.sav", "first line\r\n" + middle + "\r\nlast");
  dir.write("short.sav", "ab\r\ncd");
  auto lines_of = [&](const std::string& name) {
    batch.open_input(dir.path() + "/" + name, 2);
    std::vector<std::string> lines = read_all_lines(batch, 2);
    batch.close(2);
    return lines;
  };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(lines_of("long.sav"), (std::vector<std::string>{"first line", middle, "last"}));
    EXPECT_EQ(lines_of("short.sav"), (std::vector<std::string>{"ab", "cd"}));
  }
}
