#include "platform/batch_platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/local_date.h"
#include "platform/os_error.h"

namespace {

// Standard output is passed on in blocks of about this size.
constexpr std::size_t output_block = 1 << 16;

// Writes all bytes; returns 0 or the error number of the failed write.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

}  // namespace

BatchPlatform::BatchPlatform(int output_fd, int diagnostic_fd)
    : files_([this](const std::string& name) { return get_environment(name); }, LetterCase::exact),
      output_fd_(output_fd),
      diagnostic_fd_(diagnostic_fd),
      output_on_terminal_(::isatty(output_fd) == 1) {}

BatchPlatform::~BatchPlatform() = default;

void BatchPlatform::show_screen() {}

std::string BatchPlatform::wait_key() { throw Failure{failure_code::illegal_function_call}; }

std::string BatchPlatform::poll_key() { throw Failure{failure_code::illegal_function_call}; }

void BatchPlatform::tone(int, int) {}

void BatchPlatform::standard_beep() {}

void BatchPlatform::wait_ticks(int) {}

void BatchPlatform::open_input(const std::string& name, int channel) { files_.open_stream_input(name, channel); }

bool BatchPlatform::at_end(int channel) { return files_.at_end(channel); }

std::string BatchPlatform::read_line(int channel) { return files_.read_line(channel); }

void BatchPlatform::open_output(const std::string& name, int channel) { files_.open_output(name, channel); }

void BatchPlatform::write_bytes(int channel, std::string_view bytes) { files_.write_bytes(channel, bytes); }

void BatchPlatform::write_line_end(int channel) { files_.write_line_end(channel); }

void BatchPlatform::close(int channel) { files_.close(channel); }

std::string BatchPlatform::get_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

void BatchPlatform::run_shell() { throw Failure{failure_code::illegal_function_call}; }

std::string BatchPlatform::today() { return local_date_text(); }

void BatchPlatform::write_output(std::string_view bytes) {
  output_ += bytes;
  if (output_.size() >= output_block) flush_output();
}

void BatchPlatform::write_form_text(std::string_view bytes) {
  if (output_on_terminal_)
    write_output(terminal_safe_text(bytes, true));
  else
    write_output(bytes);
}

std::string BatchPlatform::shown_name(std::string_view name, bool to_output) const {
  bool terminal = to_output ? output_on_terminal_ : diagnostics_on_terminal();
  return terminal ? terminal_safe_text(name, false) : std::string(name);
}

std::string BatchPlatform::shown_diagnostic_text(std::string_view bytes) const {
  return diagnostics_on_terminal() ? terminal_safe_text(bytes, true) : std::string(bytes);
}

void BatchPlatform::flush_output() {
  int err = write_all(output_fd_, output_);
  output_.clear();
  if (err != 0) raise_os_error(err, false);
}

void BatchPlatform::write_diagnostic(std::string_view text) { write_all(diagnostic_fd_, text); }

bool BatchPlatform::diagnostics_on_terminal() const { return ::isatty(diagnostic_fd_) == 1; }

bool BatchPlatform::output_on_diagnostics_terminal() const {
  struct stat out, diagnostics;
  if (!output_on_terminal_ || !diagnostics_on_terminal()) return false;
  if (::fstat(output_fd_, &out) != 0 || ::fstat(diagnostic_fd_, &diagnostics) != 0) return true;
  return out.st_rdev == diagnostics.st_rdev;
}

std::string system_error_text(int err) { return std::strerror(err); }
