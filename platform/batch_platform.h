#ifndef PLATFORM_BATCH_PLATFORM_H
#define PLATFORM_BATCH_PLATFORM_H
// The platform of the batch checker: real files and the clock, no screen to show and no
// keyboard; standard output (buffered) and standard error for the reports.

#include <string>
#include <string_view>

#include "platform/file_channels.h"
#include "platform/platform.h"

class BatchPlatform : public Platform {
 public:
  // Reports go to these descriptors: standard output and standard error by default.
  explicit BatchPlatform(int output_fd = 1, int diagnostic_fd = 2);
  ~BatchPlatform() override;
  BatchPlatform(const BatchPlatform&) = delete;
  BatchPlatform& operator=(const BatchPlatform&) = delete;

  // There is no screen to show.
  void show_screen() override;
  // There is no keyboard: reading a key raises code 5.
  std::string wait_key() override;
  std::string poll_key() override;
  // Sounds and waits are silent and take no time.
  void tone(int frequency, int ticks) override;
  void standard_beep() override;
  void wait_ticks(int ticks) override;
  // A saved form: a regular file, a pipe or a FIFO, by the name as typed; "-" is standard input.
  void open_input(const std::string& name, int channel) override;
  bool at_end(int channel) override;
  std::string read_line(int channel) override;
  void open_output(const std::string& name, int channel) override;
  void write_bytes(int channel, std::string_view bytes) override;
  void write_line_end(int channel) override;
  void close(int channel) override;
  std::string get_environment(const std::string& name) override;
  // There is no interactive shell: raises code 5.
  void run_shell() override;
  // Today's local date as MM-DD-YYYY.
  std::string today() override;

  // Adds bytes to standard output; raises the failure of a write when the buffer is passed on.
  void write_output(std::string_view bytes);
  // Adds text holding bytes of a saved form: as they are for a file or a pipe; on a terminal as
  // the code page 437 characters the screen shows, so that no byte can act on the terminal.
  void write_form_text(std::string_view bytes);
  // A name as it may go to standard output (`to_output`) or standard error: on a terminal its
  // control characters are shown as their glyphs.
  std::string shown_name(std::string_view name, bool to_output) const;
  // Text holding bytes of a saved form as it may go to standard error: on a terminal, every
  // control character and every byte from 128 as the code page 437 glyph the screen shows.
  std::string shown_diagnostic_text(std::string_view bytes) const;
  // Passes everything buffered for standard output on; raises the failure of the write.
  void flush_output();
  // Writes a text to standard error at once; a failure there is not reported anywhere.
  void write_diagnostic(std::string_view text);
  // Whether standard error is a terminal, where a progress line may be shown.
  bool diagnostics_on_terminal() const;
  // Whether standard output is that same terminal, where a progress line would mix with it.
  bool output_on_diagnostics_terminal() const;

 private:
  FileChannels files_;
  int output_fd_;
  int diagnostic_fd_;
  bool output_on_terminal_;
  std::string output_;
};

// The system's own description of error number `err`.
std::string system_error_text(int err);

#endif
