#include "platform/termination.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <type_traits>
#include <unistd.h>

#include "platform/os_error.h"
#include "platform/start_signals.h"

namespace {
volatile std::sig_atomic_t requested_by = 0;
// Room for a command on every channel; a free slot holds 0.
std::array<volatile std::sig_atomic_t, 16> running_groups{};
// The file to remove: -1 while none is noted; the name is written before the folder is set.
volatile std::sig_atomic_t removal_folder = -1;
char removal_name[NAME_MAX + 1];
// The pipe that a request to end writes a byte into; -1 until it is asked for. A child made
// by fork alone shares it, and must not wake the process that made it: only that one writes.
volatile std::sig_atomic_t wake_read = -1;
volatile std::sig_atomic_t wake_write = -1;
volatile std::sig_atomic_t wake_owner = 0;

// Makes the wake descriptor readable; safe in a signal handler. The pipe never fills: a byte
// already waiting is enough.
void wake_waits() noexcept {
  int fd = wake_write;
  if (fd < 0 || ::getpid() != wake_owner) return;
  int saved = errno;
  char byte = 1;
  [[maybe_unused]] ssize_t put = ::write(fd, &byte, 1);
  errno = saved;
}

// Takes back what the requests wrote, so that a cleared request leaves nothing readable.
void drain_wake_pipe() noexcept {
  int fd = wake_read;
  if (fd < 0) return;
  char bytes[64];
  while (::read(fd, bytes, sizeof bytes) > 0) {
  }
}

void on_ending_signal(int signo) {
  if (termination_requested()) {  // asked twice: the way out took too long
    remove_noted_file_now();
    raise_default(signo);
  }
  request_termination(signo);
}
}  // namespace

bool termination_requested() noexcept { return requested_by != 0; }

int termination_signal() noexcept { return static_cast<int>(requested_by); }

void request_termination(int signo) noexcept {
  requested_by = signo;
  if (signo != 0)
    wake_waits();
  else
    drain_wake_pipe();
}

// A library reads the flag through a plain pointer between the waits it makes, which a signal cuts short.
static_assert(std::is_same_v<std::sig_atomic_t, int>);
int* termination_cancel_flag() noexcept { return const_cast<int*>(&requested_by); }

int termination_wake_descriptor() {
  if (wake_read >= 0) return wake_read;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) raise_os_error(errno, true);
  wake_owner = ::getpid();
  wake_write = fds[1];
  wake_read = fds[0];
  if (termination_requested()) wake_waits();  // asked before the pipe was there
  return wake_read;
}

void note_running_group(pid_t group) noexcept {
  for (auto& slot : running_groups)
    if (slot == 0) {
      slot = group;
      return;
    }
}

void forget_running_group(pid_t group) noexcept {
  for (auto& slot : running_groups)
    if (slot == group) slot = 0;
}

void kill_running_groups_now() noexcept {
  for (auto& slot : running_groups)
    if (slot > 0) ::kill(-static_cast<pid_t>(slot), SIGKILL);
}

void note_file_to_remove(int folder, const char* name) noexcept {
  removal_folder = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::size_t length = std::strlen(name);
  if (length > NAME_MAX) return;  // no such name in a folder
  std::memcpy(removal_name, name, length + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  removal_folder = folder;
}

void forget_file_to_remove() noexcept { removal_folder = -1; }

void remove_noted_file_now() noexcept {
  int folder = removal_folder;
  if (folder >= 0) ::unlinkat(folder, removal_name, 0);
}

void raise_default(int signo) noexcept {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(signo, &dfl, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signo);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signo);
  ::_exit(128 + signo);  // for a signal that a default action did not end
}

void end_by_requested_signal() {
  int signo = termination_signal();
  if (signo != 0) raise_default(signo);
}

void install_termination_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_ending_signal;
  sigemptyset(&sa.sa_mask);
  for (int s : ending_signals) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns EINTR, so its caller sees the flag
  for (int s : ending_signals)
    if (!ignored_at_start(s)) ::sigaction(s, &sa, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}
