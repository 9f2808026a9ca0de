#include "devices/descriptor_output.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "platform/device_wait.h"
#include "platform/failure.h"
#include "platform/termination.h"

namespace {

constexpr int poll_step_ms = 100;
// A driver without a wait of its own says "ready" at once; then the write is tried this often.
constexpr int retry_pause_ms = 20;

using Clock = std::chrono::steady_clock;

// Keeps a reader that went away from ending the program while a write runs: the write
// fails with EPIPE instead, and the signal it raised is taken back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_, &old_);
    was_pending_ = pending();
  }
  ~SigpipeHeld() {
    if (!was_pending_ && pending()) {
      timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  bool pending() const {
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, SIGPIPE) == 1;
  }
  sigset_t pipe_, old_;
  bool was_pending_ = false;
};

}  // namespace

int DescriptorOutput::write_failure_code(int err) const {
  return err == ETIMEDOUT ? failure_code::device_timeout : failure_code_for(err, access_);
}

void DescriptorOutput::write(std::string_view bytes) {
  SigpipeHeld held;
  auto raise_failure = [&](int err) { throw Failure{write_failure_code(err), err}; };
  check_reader();
  auto patience = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_));
  Clock::time_point deadline = Clock::now() + patience;
  bool ready_but_refused = false;
  while (!bytes.empty()) {
    ssize_t put = ::write(fd_.get(), bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      deadline = Clock::now() + patience;  // the time runs while the device takes nothing
      ready_but_refused = false;
      continue;
    }
    int err = put < 0 ? errno : EAGAIN;
    // A signal that asks the program to end cuts the wait short; the program leaves as usual.
    if (termination_requested()) throw ProgramEnd{};
    if (err == EINTR) continue;
    if (err != EAGAIN && err != EWOULDBLOCK) raise_failure(err);
    check_reader();

    Clock::time_point now = Clock::now();
    if (now >= deadline) raise_failure(ETIMEDOUT);
    if (ready_but_refused) pause_device(retry_pause_ms);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    pollfd p[2] = {{fd_.get(), POLLOUT, 0}, {watched_beside(), POLLIN, 0}};
    poll_device(p, static_cast<int>(std::min<long long>(left, poll_step_ms)));
    take_watched();
    // A signal that asks the program to end ends the wait for the device too.
    if (termination_requested()) throw ProgramEnd{};
    ready_but_refused = p[0].revents != 0;
  }
}
