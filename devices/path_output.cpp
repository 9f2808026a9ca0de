#include "devices/path_output.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "devices/device_line.h"
#include "platform/failure.h"

PathOutput::PathOutput(const OutputPath& path, int flags, std::span<const FileId> read, double timeout)
    : DescriptorOutput(timeout) {
  // Where the output goes is settled on the file that is opened: the saved form is never
  // opened for output, so it can be neither emptied nor added to nor created.
  SavedForm form = saved_form(read);
  // Non-blocking: a FIFO without a reader fails at once (ENXIO) instead of waiting, and a
  // serial line does not wait for its carrier.
  OpenedOutput opened = open_output_path(path, form, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
  fd_ = Descriptor(opened.fd);
  access_ = opened.access;
  struct stat st;
  if (::fstat(fd_.get(), &st) != 0) raise_os_error(errno, access_);
  bool regular = S_ISREG(st.st_mode);
  if (is_printer_node(st)) {
    ask_printer_to_report_errors(fd_.get());
    access_ = Access::printer;
  } else if (!regular) {
    access_ = Access::device;
  }
  end_ = regular ? PathEnd::regular_file : ::isatty(fd_.get()) == 1 ? PathEnd::terminal_line : PathEnd::node;
}

int PathOutput::write_failure_code(int err) const {
  int code = access_ == Access::printer ? printer_status_failure(fd_.get()) : 0;
  return code != 0 ? code : DescriptorOutput::write_failure_code(err);
}

void PathOutput::finish() {
  std::optional<Failure> failed;
  if (end_ == PathEnd::regular_file && ::fsync(fd_.get()) != 0) failed = Failure{failure_code_for(errno, access_), errno};
  if (end_ == PathEnd::terminal_line && !drain_serial_line(fd_.get(), timeout_)) {
    ::tcflush(fd_.get(), TCOFLUSH);
    if (!failed) failed = Failure{failure_code::device_timeout, ETIMEDOUT};
  }
  if (::close(fd_.release()) != 0 && errno != EINTR && !failed) failed = Failure{failure_code_for(errno, access_), errno};
  if (failed) throw *failed;
}

void PathOutput::cancel() noexcept { fd_.reset(); }
