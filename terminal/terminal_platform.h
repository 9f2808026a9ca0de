#ifndef TERMINAL_TERMINAL_PLATFORM_H
#define TERMINAL_TERMINAL_PLATFORM_H
// The real platform: the screen model shown in the top-left 80x25 cells of a terminal through
// ncursesw, keys as DOS key codes, the bell (or a console's speaker) for tones, the numbered
// channels it is given, the environment, the shell and the clock. The terminal is written
// only while the program waits for or polls a key, sounds a tone or waits ticks, is about to
// open, write or close a channel (where a device may hold it: the hook of the device waits is
// told) or shows its screen before slow work, and only what changed. Keys are decoded from the terminal's bytes by the
// key decoder. While a device holds the program, the keys typed are read as they come and
// kept for later, and a continue after a stop shows the screen again at once.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <termios.h>

#include "platform/device_wait.h"
#include "platform/platform.h"
#include "platform/screen_model.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_speaker.h"

class TerminalPlatform : public Platform, private WaitHook {
 public:
  // Takes over the terminal, with `files` for the channels (the program's file channels); the
  // destructor closes them and then gives the terminal back as it was found. Raises
  // std::runtime_error, saying what to change, when there is no usable terminal or locale.
  explicit TerminalPlatform(NumberedChannels& files);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  // The key waits, the polls and the tones throw ProgramEnd once a signal asked for the end.
  std::string wait_key() override;
  std::string poll_key() override;
  void tone(int frequency, int ticks) override;
  void standard_beep() override;
  void wait_ticks(int ticks) override;
  void show_screen() override;
  std::string get_environment(const std::string& name) override;
  void run_shell() override;
  std::string today() override;

 private:
  // Hands the cells that changed since the last showing to the terminal, or the size notice.
  void show();
  void show_size_notice();
  // Reads the window's size and marks everything to be shown again.
  void read_window_size();
  // Reads the window's size after a change and shows everything again.
  void follow_resize();
  // Acts on the signals that arrived: ProgramEnd for an ending one (or for an Esc that came
  // while the size notice showed during a device wait), a redraw for a resize.
  void handle_signals();
  // A redraw for a resize or a continue.
  void follow_signals();
  // Acts on the signals that arrived, raising nothing: whether one asks the program to end,
  // else a redraw for a resize or a continue.
  bool ending_after_signals();
  // Waits for a signal, up to `timeout_ms` (-1: no limit), and for a key too while the
  // type-ahead has room.
  void wait_for_input(int timeout_ms);
  // Reads what the keyboard has sent and queues the keys it makes, up to the type-ahead kept;
  // throws ProgramEnd for an Esc while the size notice shows.
  void read_typed_keys();
  // As read_typed_keys, raising nothing: returns what the program must do about the read.
  enum class KeysRead { done, notice_esc, ending };
  KeysRead read_keys();
  // Whether the type-ahead has room for more keys; without it the keyboard is not read.
  bool room_for_keys() const;
  // How long what the key decoder holds still waits for more: bytes that may begin a longer
  // key for the escape delay, a paste whose end has not come for its silence; -1 when nothing
  // waits (or the keyboard is not read for now).
  int held_bytes_left_ms() const;
  // Waits `ms` milliseconds, acting on signals and reading typed keys meanwhile.
  void pause(int ms);
  // A tone of `frequency` Hz lasting `ms` milliseconds, on the speaker or as the bell.
  void sound(int frequency, int ms);
  // The next typed key; an extended key as both its characters.
  std::string take_typed_key();
  // During a device wait: the keyboard and the signals watched, the keys read as they come.
  std::size_t watched(std::span<pollfd, wait_hook_room> fds) override;
  int due_ms() override;
  void on_wait() noexcept override;
  void before_device_work() override;

  int tty_fd_;
  termios found_modes_{};
  std::string clear_bytes_;  // the terminal's own sequence that clears the screen
  ColourPlan colours_{0, 0};
  ConsoleSpeaker speaker_;
  std::array<wchar_t, 256> glyphs_{};  // what shows each code page 437 byte
  bool shown_valid_ = false;  // whether the terminal holds what was last shown
  std::uint64_t changes_shown_ = 0;  // the screen model's count of writes at the last showing
  bool fits_ = false;           // whether the terminal has room for the 80x25 screen
  bool notice_shown_ = false;   // whether the size notice is on the terminal
  KeyDecoder keys_in_;
  std::chrono::steady_clock::time_point last_byte_at_{};
  std::deque<std::string> typed_;
  std::string pending_;  // the scan code of an extended key, not yet read
  bool notice_esc_ = false;  // an Esc came during a device wait while the size notice showed
};

#endif
