#include "platform/device_command.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/child_process.h"
#include "platform/failure.h"
#include "platform/os_error.h"
#include "platform/termination.h"

namespace {

constexpr long wait_step_ns = 10'000'000;
constexpr double grace_seconds = 1.0;

void close_descriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Waits up to `seconds` for the command to end; false when it is still running. A request
// to end the program stops the wait.
bool wait_for(PrintCommand& command, double seconds) {
  timespec step{0, wait_step_ns};
  for (double waited = 0;; waited += step.tv_nsec / 1e9) {
    if (print_command_ended(command)) return true;
    if (waited >= seconds) return false;
    if (termination_requested()) throw ProgramEnd{};
    ::nanosleep(&step, nullptr);
  }
}

}  // namespace

PrintCommand start_print_command(const std::string& command_line) {
  std::array<int, 2> ends;
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) raise_os_error(errno, Access::device);
  ChildStart how;
  how.argv = {"/bin/sh", "-c", command_line};
  how.input = ends[0];
  how.quiet = true;
  how.own_group = true;
  pid_t pid = -1;
  int err = start_child(how, pid);
  if (err != 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    raise_os_error(err, Access::device);
  }
  note_running_group(pid);
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  PrintCommand command;
  command.pid = pid;
  command.input = ends[1];
  command.unread = ends[0];
  return command;
}

bool print_command_ended(PrintCommand& command) {
  if (command.ended) return true;
  if (command.pid < 0) return command.ended = true;
  int status = 0;
  pid_t got = ::waitpid(command.pid, &status, WNOHANG);
  if (got == 0 || (got < 0 && errno == EINTR)) return false;
  command.ended = true;
  command.status = got == command.pid ? status : 0;
  forget_running_group(command.pid);
  command.pid = -1;
  return true;
}

void finish_print_command(PrintCommand& command, double seconds) {
  close_descriptor(command.input);
  try {
    if (!wait_for(command, seconds)) {
      end_print_command(command);
      throw Failure{failure_code::device_timeout};
    }
  } catch (const ProgramEnd&) {
    end_print_command(command);
    throw;
  }
  int left = 0;
  if (::ioctl(command.unread, FIONREAD, &left) != 0) left = 0;
  close_descriptor(command.unread);
  int status = command.status;
  if (left > 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Failure{failure_code::device_fault};
}

void end_print_command(PrintCommand& command) noexcept {
  close_descriptor(command.input);
  if (command.pid > 0) {
    pid_t group = command.pid;
    ::kill(-group, SIGTERM);
    // The shell is waited for without being collected: until it is, its group's number
    // cannot be given to another process, so the kill below reaches only what it started.
    timespec step{0, wait_step_ns};
    for (double waited = 0; waited < grace_seconds; waited += step.tv_nsec / 1e9) {
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(group), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno != EINTR)
        break;
      if (info.si_pid == group) break;
      ::nanosleep(&step, nullptr);
    }
    ::kill(-group, SIGKILL);
    int status = 0;
    while (::waitpid(group, &status, 0) < 0 && errno == EINTR) {
    }
    forget_running_group(group);
    command.pid = -1;
    command.ended = true;
    command.status = status;
  }
  close_descriptor(command.unread);
}
