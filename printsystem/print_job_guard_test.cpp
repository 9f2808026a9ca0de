// The guard of a print job, as a real process: it does nothing once told the job is done,
// and gives the job up when the program leaves it, is killed, or crashes.

#include "printsystem/print_job_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/failure.h"
#include "tests/support/temp_dir.h"

namespace {

// A guard whose giving up leaves a file of that name in the folder.
PrintJobGuard guard_leaving(const TempDir& dir, const std::string& name) {
  std::string path = dir.path() + "/" + name;
  return PrintJobGuard([path] { ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)); }, 5);
}

// Whether the file appears within `seconds`.
bool appears(const TempDir& dir, const std::string& name, double seconds) {
  std::string path = dir.path() + "/" + name;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  struct stat st;
  while (std::chrono::steady_clock::now() < until) {
    if (::stat(path.c_str(), &st) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(PrintJobGuard, GivesTheJobUpOnlyWhenTheProgramLeavesIt) {
  TempDir dir;
  PrintJobGuard done = guard_leaving(dir, "done");
  PrintJobGuard left = guard_leaving(dir, "left");
  PrintJobGuard dropped = guard_leaving(dir, "dropped");
  done.release();
  left.leave();
  { PrintJobGuard gone = std::move(dropped); }  // destroyed without a word
  EXPECT_TRUE(appears(dir, "left", 5));
  EXPECT_TRUE(appears(dir, "dropped", 5));
  EXPECT_FALSE(appears(dir, "done", 1));
  // Released or left once, it is nothing more to say.
  left.release();
  done.leave();
  EXPECT_FALSE(appears(dir, "done", 0.2));
}

TEST(PrintJobGuard, AGivingUpThatRaisesEndsTheGuardThere) {
  // Were the failure to leave the guard, it would come out of the constructor in the guard's
  // process, and this test's code would go on there: it leaves "went-on" behind.
  TempDir dir;
  std::string ran = dir.path() + "/ran", went_on = dir.path() + "/went-on";
  pid_t program = ::getpid();
  try {
    PrintJobGuard guard(
        [ran] {
          ::close(::open(ran.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
          throw Failure{failure_code::device_fault};
        },
        5);
    guard.leave();
  } catch (const Failure&) {
    if (::getpid() != program) {
      ::close(::open(went_on.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
      ::_exit(0);
    }
    throw;
  }
  ASSERT_TRUE(appears(dir, "ran", 5));
  EXPECT_FALSE(appears(dir, "went-on", 0.5));
}

TEST(PrintJobGuard, AProgramThatIsKilledOrCrashesLeavesItsJobToTheGuard) {
  for (int signo : {SIGKILL, SIGSEGV}) {
    SCOPED_TRACE(signo);
    TempDir dir;
    pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      std::signal(signo, SIG_DFL);
      PrintJobGuard guard = guard_leaving(dir, "cancelled");
      ::raise(signo);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(appears(dir, "cancelled", 5));
  }
}

TEST(PrintJobGuard, HoldsNoDescriptorOfTheProgram) {
  // A pipe of the program's, open in it when the guard starts: once the program closes its
  // end, the other sees the end, which a guard that held a copy would keep from it.
  TempDir dir;
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  PrintJobGuard guard = guard_leaving(dir, "unused");
  ::close(ends[1]);
  pollfd end{ends[0], POLLIN, 0};
  ASSERT_EQ(::poll(&end, 1, 5000), 1);
  char byte;
  EXPECT_EQ(::read(ends[0], &byte, 1), 0);
  ::close(ends[0]);
  guard.release();
}
