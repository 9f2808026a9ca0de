#include "platform/device_wait.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// The most descriptors a device wait watches of its own.
constexpr std::size_t device_room = 6;

WaitHook* hook = nullptr;

// Milliseconds left until `deadline`, rounded up as poll rounds its timeout, so that a wait
// never ends short of its time.
int ms_left(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

void set_wait_hook(WaitHook* h) noexcept { hook = h; }

void begin_device_work() {
  if (hook != nullptr) hook->before_device_work();
}

int poll_device(std::span<pollfd> fds, int timeout_ms) {
  if (hook == nullptr) return ::poll(fds.data(), fds.size(), timeout_ms);
  assert(fds.size() <= device_room);
  std::optional<Clock::time_point> deadline;
  if (timeout_ms >= 0) deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::array<pollfd, device_room + wait_hook_room> all{};
  for (;;) {
    std::copy(fds.begin(), fds.end(), all.begin());
    std::size_t count = fds.size() + hook->watched(std::span<pollfd, wait_hook_room>(all.data() + fds.size(), wait_hook_room));
    // The device's time, or less when the hook falls due first.
    int timeout = deadline ? ms_left(*deadline) : -1;
    int due = hook->due_ms();
    if (due >= 0 && (timeout < 0 || due < timeout)) timeout = due;
    int ready = ::poll(all.data(), count, timeout);
    int err = errno;
    hook->on_wait();
    if (ready < 0) {
      for (pollfd& p : fds) p.revents = 0;
      errno = err;
      return -1;
    }
    int device_ready = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      fds[i].revents = all[i].revents;
      if (all[i].revents != 0) ++device_ready;
    }
    if (device_ready > 0) return device_ready;
    if (deadline && Clock::now() >= *deadline) return 0;
  }
}

void pause_device(int ms) { poll_device({}, ms); }
