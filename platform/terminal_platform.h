#ifndef PLATFORM_TERMINAL_PLATFORM_H
#define PLATFORM_TERMINAL_PLATFORM_H
// The real platform: the screen model shown in a terminal through ncursesw, keys as DOS key
// codes, the bell for tones, real files and devices, the environment, the shell and the clock.

#include <string>

#include "platform/file_channels.h"
#include "platform/platform.h"
#include "platform/screen_model.h"

class TerminalPlatform : public Platform {
 public:
  // Takes over the terminal; the destructor gives it back as it was found.
  TerminalPlatform();
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  std::string wait_key() override;
  std::string poll_key() override;
  void tone(int frequency, int ticks) override;
  void standard_beep() override;
  void wait_ticks(int ticks) override;
  void open_input(const std::string& name, int channel) override;
  bool at_end(int channel) override;
  std::string read_line(int channel) override;
  void open_output(const std::string& name, int channel) override;
  void write_bytes(int channel, std::string_view bytes) override;
  void write_line_end(int channel) override;
  void close(int channel) override;
  std::string get_environment(const std::string& name) override;
  void run_shell() override;
  std::string today() override;

 private:
  // Hands the cells that changed since the last showing to the terminal.
  void show();
  void repaint_all();
  bool terminal_fits() const;
  void show_size_notice();
  std::string translate_key(int status, unsigned int ch);

  FileChannels files_;
  ScreenModel shown_;
  bool shown_valid_ = false;
  std::string pending_;  // the scan code of an extended key, not yet read
  bool bold_for_bright_ = false;
};

#endif
