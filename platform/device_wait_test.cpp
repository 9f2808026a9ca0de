#include "platform/device_wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A pipe whose read end never blocks.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() {
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  }
  ~Pipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  int read_end() const { return ends[0]; }
  int write_end() const { return ends[1]; }
};

// Writes each byte into `fd` after its delay, from a process of its own, while the test waits.
pid_t write_later(int fd, const std::vector<std::pair<int, char>>& bytes) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int waited = 0;
    for (auto [at_ms, byte] : bytes) {
      ::usleep(static_cast<useconds_t>((at_ms - waited) * 1000));
      waited = at_ms;
      if (::write(fd, &byte, 1) != 1) ::_exit(1);
    }
    ::_exit(0);
  }
  return pid;
}

// A hook over a pipe, as the keyboard: each call records what it read; after a byte it falls
// due `due_after_byte_ms` later once, as a lone Esc does.
class PipeHook final : public WaitHook {
 public:
  explicit PipeHook(int fd) : fd_(fd) {}
  std::size_t watched(std::span<pollfd, wait_hook_room> fds) override {
    fds[0] = {fd_, POLLIN, 0};
    return 1;
  }
  int due_ms() override { return due_ ? due_after_byte_ms : -1; }
  void on_wait() noexcept override {
    std::string got;
    char buf[16];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    due_ = !got.empty();
    if (!got.empty()) reads.push_back(got);
    else ++empty_calls;
  }
  void before_device_work() override {}
  static constexpr int due_after_byte_ms = 20;
  std::vector<std::string> reads;
  int empty_calls = 0;

 private:
  int fd_;
  bool due_ = false;
};

struct HookSet {
  explicit HookSet(WaitHook& hook) { set_wait_hook(&hook); }
  ~HookSet() { set_wait_hook(nullptr); }
};

}  // namespace

TEST(DeviceWait, TheHookReadsEachArrivalApartAndTheDeviceKeepsItsTime) {
  Pipe keyboard, device;
  PipeHook hook(keyboard.read_end());
  HookSet set(hook);
  pid_t typist = write_later(keyboard.write_end(), {{40, 'a'}, {140, 'b'}});
  pollfd fds[1] = {{device.read_end(), POLLIN, 0}};
  Clock::time_point start = Clock::now();
  int ready = poll_device(fds, 300);
  double waited = ms_since(start);
  ::waitpid(typist, nullptr, 0);

  EXPECT_EQ(ready, 0);
  EXPECT_EQ(fds[0].revents, 0);
  EXPECT_GE(waited, 300);
  EXPECT_LT(waited, 2000);
  EXPECT_EQ(hook.reads, (std::vector<std::string>{"a", "b"}));
  EXPECT_GE(hook.empty_calls, 2);  // the hook fell due after each byte
}

TEST(DeviceWait, ADeviceThatBecomesReadyEndsTheWaitAndAPauseKeepsItsTime) {
  Pipe keyboard, device;
  PipeHook hook(keyboard.read_end());
  HookSet set(hook);
  ASSERT_EQ(::write(keyboard.write_end(), "k", 1), 1);
  pid_t printer = write_later(device.write_end(), {{60, 'x'}});
  pollfd fds[2] = {{-1, POLLOUT, 0}, {device.read_end(), POLLIN, 0}};
  Clock::time_point start = Clock::now();
  EXPECT_EQ(poll_device(fds, 5000), 1);
  EXPECT_LT(ms_since(start), 2000);
  EXPECT_EQ(fds[0].revents, 0);
  EXPECT_TRUE(fds[1].revents & POLLIN);
  EXPECT_EQ(hook.reads, (std::vector<std::string>{"k"}));
  ::waitpid(printer, nullptr, 0);

  ASSERT_EQ(::write(keyboard.write_end(), "p", 1), 1);
  start = Clock::now();
  pause_device(100);
  EXPECT_GE(ms_since(start), 100);
  EXPECT_EQ(hook.reads, (std::vector<std::string>{"k", "p"}));
}

TEST(DeviceWait, ASignalCutsTheWaitShort) {
  Pipe keyboard, device;
  PipeHook hook(keyboard.read_end());
  HookSet set(hook);
  struct sigaction on_alarm {}, before {};
  on_alarm.sa_handler = [](int) {};
  sigemptyset(&on_alarm.sa_mask);
  ::sigaction(SIGALRM, &on_alarm, &before);
  itimerval in_50ms{{0, 0}, {0, 50'000}};
  ::setitimer(ITIMER_REAL, &in_50ms, nullptr);
  pollfd fds[1] = {{device.read_end(), POLLIN, 0}};
  Clock::time_point start = Clock::now();
  int ready = poll_device(fds, 5000);
  int err = errno;
  ::sigaction(SIGALRM, &before, nullptr);
  EXPECT_EQ(ready, -1);
  EXPECT_EQ(err, EINTR);
  EXPECT_LT(ms_since(start), 2000);
}
