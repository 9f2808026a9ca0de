/*
 * Gathers report text in one fixed block and passes it to standard output when the next piece
 * would not fit or flush_output is called; diagnostics go out unbuffered. Form text and names are
 * rewritten only where their stream is a terminal. Destruction passes nothing on, so the last
 * output needs a flush_output call.
 */
#include "files/standard_streams.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/descriptor.h"
#include "platform/os_error.h"
#include "platform/quoted_text.h"

namespace {

// Standard output is passed on in blocks of about this size.
constexpr std::size_t output_block = 1 << 16;

}  // namespace

StandardStreams::StandardStreams(int output_fd, int diagnostic_fd)
    : output_fd_(output_fd),
      diagnostic_fd_(diagnostic_fd),
      output_on_terminal_(::isatty(output_fd) == 1),
      output_(new char[output_block]) {}

void StandardStreams::write_output(std::string_view bytes) {
  // The buffer never grows past one block, whatever a report adds at once.
  if (output_size_ + bytes.size() > output_block) {
    // What is held goes out before the new bytes, which keeps their order. With 65,000 held, 1,000
    // more would exceed 65,536, so the block is flushed and the 1,000 start it afresh.
    flush_output();
    if (bytes.size() >= output_block) {
      if (int err = write_all(output_fd_, bytes); err != 0) raise_os_error(err, false);
      return;
    }
  }
  std::memcpy(output_.get() + output_size_, bytes.data(), bytes.size());
  output_size_ += bytes.size();
}

void StandardStreams::write_form_text(std::string_view bytes) {
  if (output_on_terminal_)
    write_output(terminal_safe_text(bytes));
  else
    write_output(bytes);
}

void StandardStreams::write_form_lines(std::span<const std::string> lines) {
  for (const std::string& line : lines) {
    std::size_t size = line.size();
    // Strictly less, to leave room for the line feed: with 65,530 held, a line of 5 and its feed
    // fill the block exactly.
    if (!output_on_terminal_ && output_size_ + size < output_block) {
      // The common case: the line and its line end straight into the block.
      char* end = output_.get() + output_size_;
      std::memcpy(end, line.data(), size);
      end[size] = '\n';
      output_size_ += size + 1;
      continue;
    }
    if (output_on_terminal_)
      write_output(terminal_safe_text(line));
    else
      write_output(line);
    write_output("\n");
  }
}

std::string StandardStreams::shown_name(std::string_view name) const {
  return output_on_terminal_ ? escaped_controls(name) : std::string(name);
}

std::string StandardStreams::shown_diagnostic_text(std::string_view bytes) const {
  return diagnostics_on_terminal() ? terminal_safe_text(bytes) : std::string(bytes);
}

void StandardStreams::flush_output() {
  int err = write_all(output_fd_, std::string_view(output_.get(), output_size_));
  // Emptied even when the write failed, so that a later flush does not send the same bytes again.
  output_size_ = 0;
  if (err != 0) raise_os_error(err, false);
}

void StandardStreams::write_diagnostic(std::string_view text) { write_all(diagnostic_fd_, text); }

bool StandardStreams::diagnostics_on_terminal() const { return ::isatty(diagnostic_fd_) == 1; }

bool StandardStreams::output_on_diagnostics_terminal() const {
  struct stat out, diagnostics;
  if (!output_on_terminal_ || !diagnostics_on_terminal()) return false;
  // Two streams that cannot be compared count as one terminal, the answer that keeps progress
  // lines away.
  if (::fstat(output_fd_, &out) != 0 || ::fstat(diagnostic_fd_, &diagnostics) != 0) return true;
  return out.st_rdev == diagnostics.st_rdev;
}

std::string system_error_text(int err) { return std::strerror(err); }
