#ifndef FILES_STANDARD_STREAMS_H
#define FILES_STANDARD_STREAMS_H
// Standard output (buffered) and standard error of a command-line program, for the reports of
// the batch checker; what reaches a terminal there cannot act on it.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class StandardStreams {
 public:
  // Reports go to these descriptors: standard output and standard error by default.
  explicit StandardStreams(int output_fd = 1, int diagnostic_fd = 2);
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  // Adds bytes to standard output; raises the failure of a write when the buffer is passed on.
  void write_output(std::string_view bytes);
  // Adds text holding bytes of a saved form: as they are for a file or a pipe; on a terminal as
  // the code page 437 characters the screen shows, so that no byte can act on the terminal.
  void write_form_text(std::string_view bytes);
  // Adds lines as write_form_text adds each, every one followed by a line feed.
  void write_form_lines(std::span<const std::string> lines);
  // A name as it may go to standard output: as it is for a file or a pipe, so that a script
  // reads it exactly; on a terminal with its control characters escaped, as a message quotes it.
  std::string shown_name(std::string_view name) const;
  // Text holding bytes of a saved form as it may go to standard error: on a terminal, every
  // control character and every byte from 128 as the code page 437 glyph the screen shows.
  std::string shown_diagnostic_text(std::string_view bytes) const;
  // Passes everything buffered for standard output on; raises the failure of the write.
  void flush_output();
  // Writes a text to standard error at once; a failure there is not reported anywhere.
  void write_diagnostic(std::string_view text);
  // Whether standard output is a terminal.
  bool output_on_terminal() const { return output_on_terminal_; }
  // The descriptors of standard output and standard error, for what is not a report: a PDF,
  // the watch's screen, the file each is open on.
  int output_descriptor() const { return output_fd_; }
  int diagnostic_descriptor() const { return diagnostic_fd_; }
  // Whether standard error is a terminal, where a progress line may be shown.
  bool diagnostics_on_terminal() const;
  // Whether standard output is that same terminal, where a progress line would mix with it.
  bool output_on_diagnostics_terminal() const;

 private:
  int output_fd_;
  int diagnostic_fd_;
  bool output_on_terminal_;
  // Standard output waiting to be passed on: one block, filled from the start.
  std::unique_ptr<char[]> output_;
  std::size_t output_size_ = 0;
};

// The system's own description of error number `err`.
std::string system_error_text(int err);

#endif
