#include "terminal/terminal_signals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/start_signals.h"
#include "platform/termination.h"

namespace {

// Signals of a fault; nothing but restoring the terminal is safe after them. SIGXFSZ is not
// one: it is ignored, so that a write past the file-size limit fails as a full disk.
constexpr std::array crash_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU};

int wakeup_pipe[2] = {-1, -1};
volatile sig_atomic_t resize_pending = 0;

// The crash restore; written before it is armed, read only by handlers.
int restore_fd = -1;
termios restore_modes{};
char restore_bytes[512];
std::size_t restore_length = 0;
volatile sig_atomic_t restore_armed = 0;
volatile sig_atomic_t speaker_fd = -1;

// What a continue sets again; written once before the handlers can use it.
termios resume_modes{};
char resume_bytes[256];
std::size_t resume_length = 0;
volatile sig_atomic_t resume_pending = 0;

void wake() {
  if (wakeup_pipe[1] < 0) return;
  char byte = 1;
  ssize_t ignored = ::write(wakeup_pipe[1], &byte, 1);  // a full pipe already wakes the wait
  (void)ignored;
}

// The speaker silent and the terminal as it was found, with async-signal-safe calls only;
// `disarm` where the program will not take the terminal again.
void hand_back_terminal(bool disarm) {
  if (speaker_fd >= 0) ::ioctl(speaker_fd, KIOCSOUND, 0);
  if (!restore_armed) return;
  if (disarm) restore_armed = 0;
  write_all(STDOUT_FILENO, std::string_view(restore_bytes, restore_length));
  ::tcsetattr(restore_fd, TCSANOW, &restore_modes);
}

// Puts the terminal back as it was found and ends the print commands that run, with
// async-signal-safe calls only.
void restore_terminal_now() {
  kill_running_groups_now();
  hand_back_terminal(true);
}

void on_ending_signal(int signo) {
  int saved_errno = errno;
  if (termination_requested()) {
    // Asked twice: the program did not reach a wait in time, so it ends here.
    restore_terminal_now();
    raise_default(signo);
  }
  request_termination(signo);
  wake();
  errno = saved_errno;
}

void on_crash_signal(int signo) {
  restore_terminal_now();
  raise_default(signo);
}

// In the foreground, the program's modes and screen again, at once, so that nothing typed
// from now on is echoed; the screen is drawn whole at the next wait. In the background the
// terminal is not ours; the continue that brings the program to the foreground comes later.
void take_terminal_again() {
  if (!restore_armed || ::tcgetpgrp(restore_fd) != ::getpgrp()) return;
  ::tcsetattr(restore_fd, TCSANOW, &resume_modes);
  write_all(STDOUT_FILENO, std::string_view(resume_bytes, resume_length));
  resume_pending = 1;
  wake();
}

void on_continue(int) {
  int saved_errno = errno;
  take_terminal_again();
  errno = saved_errno;
}

// A stop: the terminal as it was found for whoever takes it now (the user's shell), then the
// stop itself, by the default action; the handler returns once the program is continued.
void on_stop(int signo) {
  int saved_errno = errno;
  hand_back_terminal(false);
  struct sigaction dfl {}, ours {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(signo, &dfl, &ours);
  sigset_t only, held;
  sigemptyset(&only);
  sigaddset(&only, signo);
  ::sigprocmask(SIG_UNBLOCK, &only, &held);
  ::raise(signo);
  // The continue, held back until this handler ends, takes the terminal again. A process
  // group without a parent in the session is not stopped, and no continue comes: the
  // terminal is taken again here.
  sigset_t pending;
  if (::sigpending(&pending) == 0 && !sigismember(&pending, SIGCONT)) take_terminal_again();
  ::sigprocmask(SIG_SETMASK, &held, nullptr);
  ::sigaction(signo, &ours, nullptr);
  errno = saved_errno;
}

void on_resize(int) {
  int saved_errno = errno;
  resize_pending = 1;
  wake();
  errno = saved_errno;
}

void handle(int signo, void (*handler)(int), int also_blocked = 0) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  for (int s : ending_signals) sigaddset(&sa.sa_mask, s);
  sigaddset(&sa.sa_mask, SIGWINCH);
  if (also_blocked != 0) sigaddset(&sa.sa_mask, also_blocked);
  sa.sa_flags = 0;  // no SA_RESTART: a blocking call returns EINTR, so its caller sees the flag
  ::sigaction(signo, &sa, nullptr);
}

void set_disposition(int signo, void (*disposition)(int)) {
  struct sigaction sa {};
  sa.sa_handler = disposition;
  sigemptyset(&sa.sa_mask);
  ::sigaction(signo, &sa, nullptr);
}

}  // namespace

void install_signal_handlers() {
  if (wakeup_pipe[0] < 0 && ::pipe2(wakeup_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wakeup_pipe[0] = wakeup_pipe[1] = -1;
  }
  // An ending signal the program was started with ignored (as nohup does) stays ignored.
  for (int s : ending_signals)
    if (!ignored_at_start(s)) handle(s, on_ending_signal);
  for (int s : crash_signals) handle(s, on_crash_signal);
  handle(SIGWINCH, on_resize);
  // A continue during the stop's handler waits for it to end, so that it comes after the stop.
  if (!ignored_at_start(SIGTSTP)) handle(SIGTSTP, on_stop, SIGCONT);
  handle(SIGCONT, on_continue);
  set_disposition(SIGPIPE, SIG_IGN);
}

int signal_wakeup_fd() { return wakeup_pipe[0]; }

void clear_signal_wakeups() {
  if (wakeup_pipe[0] < 0) return;
  char buf[64];
  while (::read(wakeup_pipe[0], buf, sizeof buf) > 0) {
  }
}

bool take_resize() {
  if (!resize_pending) return false;
  resize_pending = 0;  // cleared before the size is read, so a later change is not lost
  return true;
}

void arm_crash_restore(int tty_fd, const termios& modes, const std::string& reset) {
  restore_armed = 0;
  restore_fd = tty_fd;
  restore_modes = modes;
  restore_length = std::min(reset.size(), sizeof restore_bytes);
  std::memcpy(restore_bytes, reset.data(), restore_length);
  restore_armed = 1;
}

void disarm_crash_restore() { restore_armed = 0; }

void set_resume_modes(const termios& modes, const std::string& resume) {
  resume_modes = modes;
  resume_length = std::min(resume.size(), sizeof resume_bytes);
  std::memcpy(resume_bytes, resume.data(), resume_length);
}

bool take_resume() {
  if (!resume_pending) return false;
  resume_pending = 0;
  return true;
}

void set_crash_speaker(int fd) { speaker_fd = fd; }

ChildSignalScope::ChildSignalScope() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &interrupt_);
  ::sigaction(SIGQUIT, &ignore, &quit_);
}

ChildSignalScope::~ChildSignalScope() {
  ::sigaction(SIGINT, &interrupt_, nullptr);
  ::sigaction(SIGQUIT, &quit_, nullptr);
}
