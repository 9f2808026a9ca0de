#include "terminal/terminal_speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include "terminal/terminal_signals.h"

namespace {
// The PC's timer clock, which the speaker divides down to the tone.
constexpr long timer_clock_hz = 1193180;
}

ConsoleSpeaker::ConsoleSpeaker(int tty_fd) {
  char keyboard_type;
  if (::ioctl(tty_fd, KDGKBTYPE, &keyboard_type) != 0) return;  // not a virtual console
  if (::ioctl(tty_fd, KIOCSOUND, 0) != 0) return;               // not ours to sound
  fd_ = tty_fd;
  set_crash_speaker(fd_);
}

ConsoleSpeaker::~ConsoleSpeaker() {
  if (fd_ < 0) return;
  stop();
  set_crash_speaker(-1);
}

void ConsoleSpeaker::start(int frequency) {
  if (fd_ < 0 || frequency <= 0) return;
  long divisor = timer_clock_hz / frequency;
  if (divisor < 1 || divisor > 65535) return;  // beyond what the speaker can play
  ::ioctl(fd_, KIOCSOUND, divisor);
}

void ConsoleSpeaker::stop() {
  if (fd_ >= 0) ::ioctl(fd_, KIOCSOUND, 0);
}
