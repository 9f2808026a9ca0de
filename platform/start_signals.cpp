#include "platform/start_signals.h"

#include <csignal>

namespace {

sigset_t started_ignored;
bool noted = false;

void note_dispositions() {
  noted = true;
  sigemptyset(&started_ignored);
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction found {};
    if (::sigaction(s, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) sigaddset(&started_ignored, s);
  }
}

}  // namespace

void take_start_signal_dispositions() {
  note_dispositions();
  ignore_file_size_signal();
}

void ignore_file_size_signal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool ignored_at_start(int signo) {
  // Noted now unless the start-up did so, for a program (a test) that took none.
  if (!noted) note_dispositions();
  return sigismember(&started_ignored, signo) == 1;
}
