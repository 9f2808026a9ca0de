#include "devices/output_channel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "devices/device_line.h"
#include "devices/form_guard.h"
#include "devices/print_command_log.h"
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

// A file or a device path, opened through the guard of the saved form.
OutputChannel open_path_output(const OutputTarget& target, std::span<const FileId> read) {
  // Where the output goes is settled on the file that is opened: the saved form is never
  // opened for output, so it can be neither emptied nor added to nor created.
  SavedForm form = saved_form(read);
  // Non-blocking: a FIFO without a reader fails at once (ENXIO) instead of waiting, and a
  // serial line does not wait for its carrier.
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (target.kind == OutputTarget::Kind::device) flags |= O_APPEND;  // a printer goes on with its paper
  OpenedOutput output = open_output_target(target, form, flags);
  OutputChannel opened;
  int fd = output.fd;
  Access access = output.access;
  opened.fd = fd;
  try {
    struct stat st;
    if (::fstat(fd, &st) != 0) raise_os_error(errno, access);
    bool regular = S_ISREG(st.st_mode);
    if (target.kind == OutputTarget::Kind::file && regular && ::ftruncate(fd, 0) != 0)
      raise_os_error(errno, access);
    if (is_printer_node(st)) {
      ask_printer_to_report_errors(fd);
      access = Access::printer;
    } else if (!regular) {
      access = Access::device;
    }
    using PathEnd = OutputChannel::PathEnd;
    opened.path_end = regular ? PathEnd::regular_file : ::isatty(fd) == 1 ? PathEnd::terminal_line : PathEnd::node;
    if (opened.path_end == PathEnd::terminal_line && target.serial) set_serial_line(fd);
  } catch (const Failure&) {
    ::close(fd);
    throw;
  }
  opened.access = access;
  return opened;
}

[[noreturn]] void raise_write_failure(OutputChannel& c, int err) {
  int code = 0;
  if (c.access == Access::printer) code = printer_status_failure(c.fd);
  if (code == 0) code = err == ETIMEDOUT ? failure_code::device_timeout : failure_code_for(err, c.access);
  throw Failure{code, err};
}

// Writes on a descriptor: a file's, a device's or a print command's standard input.
void write_descriptor(OutputChannel& c, std::string_view bytes) {
  bool command = c.kind == OutputTarget::Kind::command;
  SigpipeHeld held;
  // A print command that has ended takes nothing more: what is left is lost.
  auto command_gone = [&] { return c.command_gone = command && print_command_ended(c.print); };
  if (command_gone()) raise_print_command_gone(c.print);
  auto patience = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.timeout));
  Clock::time_point deadline = Clock::now() + patience;
  bool ready_but_refused = false;
  while (!bytes.empty()) {
    ssize_t put = ::write(c.fd, bytes.data(), bytes.size());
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
    if (err != EAGAIN && err != EWOULDBLOCK) raise_write_failure(c, err);
    if (command_gone()) raise_print_command_gone(c.print);

    Clock::time_point now = Clock::now();
    if (now >= deadline) raise_write_failure(c, ETIMEDOUT);
    if (ready_but_refused) pause_device(retry_pause_ms);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    // A print command's error output is taken as it comes, so that the command never waits
    // for room to write it while the program waits for it to read.
    pollfd p[2] = {{c.fd, POLLOUT, 0}, {command ? c.print.errors : -1, POLLIN, 0}};
    poll_device(p, static_cast<int>(std::min<long long>(left, poll_step_ms)));
    if (command) collect_print_command_errors(c.print);
    // A signal that asks the program to end ends the wait for the device too.
    if (termination_requested()) throw ProgramEnd{};
    ready_but_refused = p[0].revents != 0;
  }
}

// Syncs a file, drains a terminal line, and closes the descriptor.
void finish_path(OutputChannel& c) {
  using PathEnd = OutputChannel::PathEnd;
  std::optional<Failure> failed;
  if (c.path_end == PathEnd::regular_file && ::fsync(c.fd) != 0)
    failed = Failure{failure_code_for(errno, c.access), errno};
  if (c.path_end == PathEnd::terminal_line && !drain_serial_line(c.fd, c.timeout)) {
    ::tcflush(c.fd, TCOFLUSH);
    if (!failed) failed = Failure{failure_code::device_timeout, ETIMEDOUT};
  }
  if (::close(c.fd) != 0 && errno != EINTR && !failed) failed = Failure{failure_code_for(errno, c.access), errno};
  if (failed) throw *failed;
}

}  // namespace

OutputChannel open_output_channel(const OutputTarget& target, double timeout, const Environment& environment,
                                  const QueueOpener& queues, std::span<const FileId> read) {
  OutputChannel opened;
  switch (target.kind) {
    case OutputTarget::Kind::queue:
      if (!queues) throw Failure{failure_code::device_unavailable};  // no print system here
      opened.queue = queues(target.path, timeout, environment);
      opened.access = Access::device;
      break;
    case OutputTarget::Kind::command:
      opened.print = start_print_command(target.path, print_log_folder(environment));
      opened.fd = opened.print.input;
      opened.access = Access::device;
      break;
    case OutputTarget::Kind::file:
    case OutputTarget::Kind::device:
      opened = open_path_output(target, read);
      break;
  }
  opened.kind = target.kind;
  opened.timeout = timeout;
  return opened;
}

void write_output(OutputChannel& c, std::string_view bytes) {
  switch (c.kind) {
    case OutputTarget::Kind::queue:
      c.queue->write(bytes);
      return;
    case OutputTarget::Kind::command:
    case OutputTarget::Kind::file:
    case OutputTarget::Kind::device:
      write_descriptor(c, bytes);
      return;
  }
}

void finish_output(OutputChannel& c) {
  switch (c.kind) {
    case OutputTarget::Kind::queue:
      c.queue->finish();
      return;
    case OutputTarget::Kind::command:
      // A command that ended before taking every byte has been reported once already.
      if (c.command_gone)
        end_print_command(c.print);
      else
        finish_print_command(c.print, c.timeout);
      return;
    case OutputTarget::Kind::file:
    case OutputTarget::Kind::device:
      finish_path(c);
      return;
  }
}

void cancel_output(OutputChannel& c) noexcept {
  // No print command outlives the program: one still running is ended with its group; and
  // no job of ours is left in a print queue.
  switch (c.kind) {
    case OutputTarget::Kind::queue:
      c.queue->cancel();
      return;
    case OutputTarget::Kind::command:
      end_print_command(c.print);
      return;
    case OutputTarget::Kind::file:
    case OutputTarget::Kind::device:
      ::close(c.fd);
      return;
  }
}
