#include "devices/device_command.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/child_process.h"
#include "platform/device_wait.h"
#include "platform/failure.h"
#include "platform/os_error.h"
#include "platform/termination.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int wait_step_ms = 10;
// What is left of a command's group has this long after SIGTERM before SIGKILL.
constexpr double grace_seconds = 1.0;
// The most of its error output taken in one go, so that a command that writes without end
// cannot hold the program; and the most taken once its group has ended.
constexpr std::size_t collect_step_bytes = 64 * 1024;
constexpr std::size_t last_collect_bytes = 1 << 20;

void close_descriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Takes up to `most` bytes of the command's error output that are there now; the end of it
// closes our end.
void collect_errors(PrintCommand& command, std::size_t most) {
  std::array<char, 4096> chunk;
  for (std::size_t taken = 0; command.errors >= 0 && taken < most;) {
    ssize_t got = ::read(command.errors, chunk.data(), chunk.size());
    if (got > 0) {
      command.job.errors.add(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
      taken += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      if (got == 0 || errno != EAGAIN) close_descriptor(command.errors);
      return;
    }
  }
}

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Waits one step, waking early for error output to collect.
void wait_a_step(PrintCommand& command) {
  pollfd p{command.errors, POLLIN, 0};
  poll_device({&p, 1}, wait_step_ms);
  collect_errors(command, collect_step_bytes);
}

// Waits up to `seconds` for the command to end; false when it is still running. A request
// to end the program stops the wait.
bool wait_for(PrintCommand& command, double seconds) {
  Clock::time_point deadline = after(seconds);
  for (;;) {
    if (print_command_ended(command)) return true;
    if (Clock::now() >= deadline) return false;
    if (termination_requested()) throw ProgramEnd{};
    wait_a_step(command);
  }
}

// Whether a process of the group other than its leader has not ended; true when that cannot
// be told. The others are not this program's children: the system's process table tells.
bool others_alive_in_group(pid_t group) {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return true;
  bool alive = false;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || pid == group) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char stat[512];
    ssize_t got = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (got <= 0) continue;
    stat[got] = '\0';
    // "pid (name) state parent group ...": the name may hold blanks and parentheses.
    const char* after_name = std::strrchr(stat, ')');
    char state = 0;
    long parent = 0, its_group = 0;
    if (after_name == nullptr || std::sscanf(after_name + 1, " %c %ld %ld", &state, &parent, &its_group) != 3) continue;
    if (its_group == group && state != 'Z' && state != 'X') {
      alive = true;
      break;
    }
  }
  ::closedir(proc);
  return alive;
}

// Ends what is left of the command's process group: SIGTERM, up to a second for it to go,
// then SIGKILL; then reaps the shell. Until the shell is reaped its number cannot be given to
// another process, so the signals reach only what the command started.
void end_group(PrintCommand& command) {
  pid_t group = command.pid;
  ::kill(-group, SIGTERM);
  for (Clock::time_point deadline = after(grace_seconds); Clock::now() < deadline;) {
    if (print_command_ended(command) && !others_alive_in_group(group)) break;
    wait_a_step(command);
  }
  ::kill(-group, SIGKILL);
  int status = wait_for_child(group);
  if (!command.ended) {
    command.ended = true;
    command.status = status;
  }
  forget_running_group(group);
  command.pid = -1;
}

// How the shell ended, as the log tells it.
std::string outcome_of(int status) {
  if (WIFEXITED(status)) return "it ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "it was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "it ended";
}

// Closes the command's descriptors and logs the job; the group has ended.
void close_job(PrintCommand& command) noexcept {
  collect_errors(command, last_collect_bytes);
  close_descriptor(command.input);
  close_descriptor(command.unread);
  close_descriptor(command.errors);
  keep_print_job(command.log_folder, command.job);
}

}  // namespace

PrintCommand start_print_command(const std::string& command_line, const std::string& log_folder) {
  std::array<int, 2> ends, errors;
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) raise_os_error(errno, Access::device);
  if (::pipe2(errors.data(), O_CLOEXEC) != 0) {
    int err = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    raise_os_error(err, Access::device);
  }
  ChildStart how;
  how.argv = {"/bin/sh", "-c", command_line};
  how.input = ends[0];
  how.error_output = errors[1];
  how.quiet = true;
  how.own_session = true;
  pid_t pid = -1;
  int err = start_child(how, pid);
  ::close(errors[1]);
  if (err != 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    ::close(errors[0]);
    raise_os_error(err, Access::device);
  }
  note_running_group(pid);
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  ::fcntl(errors[0], F_SETFL, ::fcntl(errors[0], F_GETFL) | O_NONBLOCK);
  PrintCommand command;
  command.pid = pid;
  command.input = ends[1];
  command.unread = ends[0];
  command.errors = errors[0];
  command.log_folder = log_folder;
  command.job.command_line = command_line;
  return command;
}

bool print_command_ended(PrintCommand& command) {
  if (command.ended) return true;
  if (command.pid < 0) return command.ended = true;
  // Looked at without being collected: the shell holds its group's number until it is.
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(command.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno == EINTR) return false;
    return command.ended = true;  // not ours to wait for any more: it has gone
  }
  if (info.si_pid != command.pid) return false;
  command.ended = true;
  // The status as waitpid would give it: the exit code in the second byte, else the signal.
  command.status = info.si_code == CLD_EXITED ? (info.si_status & 0xff) << 8
                   : info.si_code == CLD_DUMPED ? info.si_status | 0x80
                                                : info.si_status;
  return true;
}

void collect_print_command_errors(PrintCommand& command) { collect_errors(command, collect_step_bytes); }

void raise_print_command_gone(PrintCommand& command) {
  command.job.failed = true;
  command.job.outcome = "it ended before it had taken every byte; " + outcome_of(command.status);
  throw Failure{failure_code::device_fault};
}

void finish_print_command(PrintCommand& command, double seconds) {
  close_descriptor(command.input);
  try {
    if (!wait_for(command, seconds)) {
      command.job.failed = true;
      command.job.outcome = "it was still running after the device timeout, and was ended";
      end_print_command(command);
      throw Failure{failure_code::device_timeout};
    }
  } catch (const ProgramEnd&) {
    end_print_command(command);
    throw;
  }
  // The outcome is the shell's and the bytes it left; what it left running is ended after.
  int left = 0;
  if (::ioctl(command.unread, FIONREAD, &left) != 0) left = 0;
  int status = command.status;
  bool failed = left > 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  command.job.failed = failed;
  command.job.outcome = outcome_of(status);
  if (left > 0) command.job.outcome = "it ended before it had taken every byte; " + command.job.outcome;
  end_group(command);
  close_job(command);
  if (failed) throw Failure{failure_code::device_fault};
}

void end_print_command(PrintCommand& command) noexcept {
  close_descriptor(command.input);
  if (command.pid > 0) {
    bool ended_before = print_command_ended(command);
    end_group(command);
    if (command.job.outcome.empty())
      command.job.outcome = ended_before ? outcome_of(command.status) : "it was ended before it had finished";
  }
  // A command ended once already has been logged.
  if (command.unread >= 0 || command.errors >= 0) close_job(command);
}
