#include "devices/print_command.h"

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

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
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

// How the shell ended, as the log tells it.
std::string outcome_of(int status) {
  if (WIFEXITED(status)) return "it ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "it was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "it ended";
}

}  // namespace

PrintCommandOutput::PrintCommandOutput(const PrintCommandTarget& target, const std::string& log_folder,
                                       PrintJobRecord& record, double timeout)
    : DescriptorOutput(timeout), log_folder_(log_folder), record_(record) {
  std::array<int, 2> ends, errors;
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) raise_os_error(errno, Access::device);
  fd_ = Descriptor(ends[1]);
  unread_ = Descriptor(ends[0]);
  if (::pipe2(errors.data(), O_CLOEXEC) != 0) raise_os_error(errno, Access::device);
  errors_ = Descriptor(errors[0]);
  Descriptor error_output(errors[1]);
  ChildStart how;
  how.argv = {"/bin/sh", "-c", target.command_line};
  how.input = unread_.get();
  how.error_output = error_output.get();
  how.quiet = true;
  how.own_session = true;
  pid_t pid = -1;
  int err = start_child(how, pid);
  error_output.reset();
  if (err != 0) raise_os_error(err, Access::device);
  pid_ = pid;
  note_running_group(pid);
  ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) | O_NONBLOCK);
  ::fcntl(errors_.get(), F_SETFL, ::fcntl(errors_.get(), F_GETFL) | O_NONBLOCK);
  job_.command_line = target.command_line;
}

bool PrintCommandOutput::ended() {
  if (ended_) return true;
  if (pid_ < 0) return ended_ = true;
  // Looked at without being collected: the shell holds its group's number until it is.
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno == EINTR) return false;
    return ended_ = true;  // not ours to wait for any more: it has gone
  }
  if (info.si_pid != pid_) return false;
  ended_ = true;
  // The status as waitpid would give it: the exit code in the second byte, else the signal.
  status_ = info.si_code == CLD_EXITED ? (info.si_status & 0xff) << 8
            : info.si_code == CLD_DUMPED ? info.si_status | 0x80
                                         : info.si_status;
  return true;
}

// The end of the error output closes our end.
void PrintCommandOutput::collect_errors(std::size_t most) {
  std::array<char, 4096> chunk;
  for (std::size_t taken = 0; errors_.valid() && taken < most;) {
    ssize_t got = ::read(errors_.get(), chunk.data(), chunk.size());
    if (got > 0) {
      job_.errors.add(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
      taken += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      if (got == 0 || errno != EAGAIN) errors_.reset();
      return;
    }
  }
}

void PrintCommandOutput::take_watched() { collect_errors(collect_step_bytes); }

void PrintCommandOutput::wait_a_step() {
  pollfd p{errors_.get(), POLLIN, 0};
  poll_device({&p, 1}, wait_step_ms);
  collect_errors(collect_step_bytes);
}

// A request to end the program stops the wait.
bool PrintCommandOutput::wait_for(double seconds) {
  Clock::time_point deadline = after(seconds);
  for (;;) {
    if (ended()) return true;
    if (Clock::now() >= deadline) return false;
    if (termination_requested()) throw ProgramEnd{};
    wait_a_step();
  }
}

// SIGTERM, up to a second for it to go, then SIGKILL; then the shell is reaped. Until the
// shell is reaped its number cannot be given to another process, so the signals reach only
// what the command started.
void PrintCommandOutput::end_group() {
  pid_t group = pid_;
  ::kill(-group, SIGTERM);
  for (Clock::time_point deadline = after(grace_seconds); Clock::now() < deadline;) {
    if (ended() && !others_alive_in_group(group)) break;
    wait_a_step();
  }
  ::kill(-group, SIGKILL);
  int status = wait_for_child(group);
  if (!ended_) {
    ended_ = true;
    status_ = status;
  }
  forget_running_group(group);
  pid_ = -1;
}

void PrintCommandOutput::close_job() noexcept {
  collect_errors(last_collect_bytes);
  fd_.reset();
  unread_.reset();
  errors_.reset();
  record_.keep(log_folder_, job_);
}

void PrintCommandOutput::check_reader() {
  // A print command that has ended takes nothing more: what is left is lost.
  gone_ = ended();
  if (!gone_) return;
  job_.failed = true;
  job_.outcome = "it ended before it had taken every byte; " + outcome_of(status_);
  throw Failure{failure_code::device_fault};
}

void PrintCommandOutput::finish() {
  // A command that ended before taking every byte has been reported once already.
  if (gone_) return cancel();
  fd_.reset();
  try {
    if (!wait_for(timeout_)) {
      job_.failed = true;
      job_.outcome = "it was still running after the device timeout, and was ended";
      cancel();
      throw Failure{failure_code::device_timeout};
    }
  } catch (const ProgramEnd&) {
    cancel();
    throw;
  }
  // The outcome is the shell's and the bytes it left; what it left running is ended after.
  int left = 0;
  if (::ioctl(unread_.get(), FIONREAD, &left) != 0) left = 0;
  bool failed = left > 0 || !WIFEXITED(status_) || WEXITSTATUS(status_) != 0;
  job_.failed = failed;
  job_.outcome = outcome_of(status_);
  if (left > 0) job_.outcome = "it ended before it had taken every byte; " + job_.outcome;
  end_group();
  close_job();
  if (failed) throw Failure{failure_code::device_fault};
}

void PrintCommandOutput::cancel() noexcept {
  fd_.reset();
  if (pid_ > 0) {
    bool ended_before = ended();
    end_group();
    if (job_.outcome.empty()) job_.outcome = ended_before ? outcome_of(status_) : "it was ended before it had finished";
  }
  // A command ended once already has been logged.
  if (unread_.valid() || errors_.valid()) close_job();
}
