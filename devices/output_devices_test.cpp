// Output through the channels to what names lead to, each kind with the codes of its real
// faults: a full disk, a missing folder, a FIFO without a reader, a read-only file system, no
// descriptor left; and a request to end the program that cuts every device wait short.

#include "devices/output_devices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/termination.h"
#include "tests/support/device_channels.h"
#include "tests/support/failure_code_of.h"

namespace {

using Channels = DeviceChannels;

std::string no_settings(const std::string&) { return ""; }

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
    FileChannels own(LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>(no_settings));
    // A first call of the channels and of their outputs before the limit: the undefined-behaviour
    // checker looks at an object's type at its first call through a means that itself needs a
    // free descriptor. An empty name fails before anything is opened.
    own.close(1);
    if (failure_code_of([&] { own.open_output("", 1); }) != failure_code::bad_file_name) return child_could_not_set_up;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return child_could_not_set_up;
    return failure_code_of([&] { own.open_output("OUT.TXT", 1); });
  });
  if (result == child_could_not_set_up) GTEST_SKIP() << "cannot lower the file limit";
  EXPECT_EQ(result, failure_code::too_many_files);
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
