// The guard of the saved form as every output on a path meets it: the form is never opened
// for writing, by any name, link or letter case, nor made through a link.

#include "devices/path_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sched.h>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "tests/support/device_channels.h"

namespace {

using Channels = DeviceChannels;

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
