#include "printsystem/print_job_guard.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "platform/child_process.h"
#include "platform/failure.h"

namespace {

// Where the guard keeps its socket, once every other descriptor is closed.
constexpr int watched_fd = 3;
// The most descriptors closed one by one where the system cannot close a range at once.
constexpr long most_descriptors = 65536;

// Nothing of the program's goes on in the guard: signal dispositions and mask, the terminal
// and every descriptor but the guard's socket.
void leave_the_program_behind(int watched) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int s = 1; s < NSIG; ++s) ::sigaction(s, &dfl, nullptr);
  struct sigaction ignore = dfl;
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);  // a print system gone away fails a write instead
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  int above = ::fcntl(watched, F_DUPFD, watched_fd + 1);  // out of the way of 0 to 3
  int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) {
    if (null >= 0)
      ::dup2(null, fd);
    else
      ::close(fd);
  }
  ::dup2(above, watched_fd);
  if (::close_range(watched_fd + 1, ~0U, 0) != 0) {
    long open_max = std::min(::sysconf(_SC_OPEN_MAX), most_descriptors);
    for (long fd = watched_fd + 1; fd < open_max; ++fd) ::close(static_cast<int>(fd));
  }
  if (::chdir("/") != 0) {
    // Staying in the program's folder holds nothing open; the guard goes on.
  }
}

// The guard itself: waits for "done", or for the program's socket to close.
[[noreturn]] void guard(int watched, const std::function<void()>& abandon, double limit) {
  leave_the_program_behind(watched);
  char byte = 0;
  for (;;) {
    ssize_t got = ::read(watched_fd, &byte, 1);
    if (got > 0) ::_exit(0);  // done
    if (got == 0 || errno != EINTR) break;
  }
  // SIGALRM at its default ends a cancel that does not return in time.
  ::alarm(static_cast<unsigned>(std::ceil(limit)) + 1);
  // The guard is a copy of the program: whatever the giving up raises must end it here, or
  // the program's own code would go on in it, in /.
  try {
    abandon();
  } catch (...) {
    ::_exit(1);
  }
  ::_exit(0);
}

}  // namespace

PrintJobGuard::PrintJobGuard(const std::function<void()>& abandon, double limit) {
  // A pair of sockets rather than a pipe, so that "done" to a guard that is gone fails
  // without a SIGPIPE.
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw Failure{failure_code::too_many_files, errno};
  pid_t first = ::fork();
  if (first == 0) {
    // The go-between: a session of its own for the guard, which it leaves to the system.
    ::close(ends[1]);
    ::setsid();
    pid_t guard_pid = ::fork();
    if (guard_pid == 0) guard(ends[0], abandon, limit);
    ::_exit(guard_pid < 0 ? 1 : 0);
  }
  int err = errno;
  ::close(ends[0]);
  int status = first > 0 ? wait_for_child(first) : 0;
  if (first < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::close(ends[1]);
    throw Failure{failure_code::out_of_memory, first < 0 ? err : EAGAIN};
  }
  done_fd_ = ends[1];
}

PrintJobGuard::PrintJobGuard(PrintJobGuard&& other) noexcept : done_fd_(std::exchange(other.done_fd_, -1)) {}

PrintJobGuard& PrintJobGuard::operator=(PrintJobGuard&& other) noexcept {
  if (this != &other) {
    leave();
    done_fd_ = std::exchange(other.done_fd_, -1);
  }
  return *this;
}

void PrintJobGuard::release() noexcept {
  if (done_fd_ < 0) return;
  char done = 1;
  while (::send(done_fd_, &done, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  leave();
}

void PrintJobGuard::leave() noexcept {
  if (done_fd_ < 0) return;
  ::close(done_fd_);
  done_fd_ = -1;
}
