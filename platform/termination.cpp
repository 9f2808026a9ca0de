#include "platform/termination.h"

#include <array>
#include <csignal>

namespace {
volatile std::sig_atomic_t requested_by = 0;
// Room for a command on every channel; a free slot holds 0.
std::array<volatile std::sig_atomic_t, 16> running_groups{};
}  // namespace

bool termination_requested() noexcept { return requested_by != 0; }

int termination_signal() noexcept { return static_cast<int>(requested_by); }

void request_termination(int signo) noexcept { requested_by = signo; }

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
