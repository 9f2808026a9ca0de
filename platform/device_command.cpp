#include "platform/device_command.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/os_error.h"

extern char** environ;

namespace {

constexpr long wait_step_ns = 10'000'000;
constexpr double grace_seconds = 1.0;

// Waits up to `seconds` for the process to end; false when it is still running.
bool wait_for(pid_t pid, double seconds, int& status) {
  timespec step{0, wait_step_ns};
  for (double waited = 0;; waited += step.tv_nsec / 1e9) {
    pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) return true;
    if (got < 0 && errno != EINTR) {
      status = 0;
      return true;  // already reaped: nothing is left to wait for
    }
    if (waited >= seconds) return false;
    ::nanosleep(&step, nullptr);
  }
}

// Holds the spawn attributes and file actions for the time of one start.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  SpawnSetup() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

}  // namespace

PrintCommand start_print_command(const std::string& command_line) {
  std::array<int, 2> ends;
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) raise_os_error(errno, Access::device);

  SpawnSetup setup;
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH,
                  SIGALRM, SIGUSR1, SIGUSR2})
    sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setpgroup(&setup.attr, 0);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_adddup2(&setup.actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::string shell = "/bin/sh", dash_c = "-c", line = command_line;
  char* argv[] = {shell.data(), dash_c.data(), line.data(), nullptr};
  pid_t pid;
  int err = posix_spawn(&pid, shell.c_str(), &setup.actions, &setup.attr, argv, environ);
  ::close(ends[0]);
  if (err != 0) {
    ::close(ends[1]);
    raise_os_error(err, Access::device);
  }
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  return PrintCommand{pid, ends[1]};
}

void finish_print_command(pid_t pid, double seconds) {
  int status = 0;
  if (!wait_for(pid, seconds, status)) {
    ::kill(-pid, SIGTERM);
    if (!wait_for(pid, grace_seconds, status)) {
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    throw Failure{failure_code::device_timeout};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Failure{failure_code::device_fault};
}
