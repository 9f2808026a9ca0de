#include "platform/termination.h"

#include <type_traits>
#include <unistd.h>

#include "platform/child_process.h"

namespace {
volatile std::sig_atomic_t requested_by = 0;
// Room for a command on every channel; a free slot holds 0.
std::array<volatile std::sig_atomic_t, 16> running_groups{};

void on_ending_signal(int signo) {
  if (termination_requested()) raise_default(signo);  // asked twice: the way out took too long
  request_termination(signo);
}
}  // namespace

bool termination_requested() noexcept { return requested_by != 0; }

int termination_signal() noexcept { return static_cast<int>(requested_by); }

void request_termination(int signo) noexcept { requested_by = signo; }

// A library reads the flag through a plain pointer between the waits it makes, which a signal cuts short.
static_assert(std::is_same_v<std::sig_atomic_t, int>);
int* termination_cancel_flag() noexcept { return const_cast<int*>(&requested_by); }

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
