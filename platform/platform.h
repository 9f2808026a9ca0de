#ifndef PLATFORM_PLATFORM_H
#define PLATFORM_PLATFORM_H
// The operations everything above the platform runs on: the screen model, keyboard,
// speaker, environment, command shell and clock, and the numbered file and device channels it
// holds. The terminal platform and the scripted platform implement it; callers cannot tell
// them apart.

#include <string>
#include <string_view>

#include "platform/numbered_channels.h"
#include "platform/screen_model.h"

class Platform {
 public:
  explicit Platform(NumberedChannels& files) : channels(files) {}
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The numbered file and device channels: the form read, and what is printed or copied.
  NumberedChannels& channels;

  // The screen. Changes only the model; an implementation shows it when it waits, or when
  // told to by show_screen.
  ScreenModel screen;
  void clear_screen() { screen.clear_screen(); }
  void move_cursor(int row, int col) { screen.move_cursor(row, col); }
  void set_colours(TextColours colours) { screen.set_colours(colours); }
  void set_foreground(std::uint8_t foreground) { screen.set_foreground(foreground); }
  void write_text(std::string_view text) { screen.write_text(text); }
  void end_line() { screen.end_line(); }
  void write_spaces(int n) { screen.write_spaces(n); }

  // Shows the screen now, for one that must be seen while work goes on without a wait (the
  // checking screen while the form is read).
  virtual void show_screen() = 0;

  // Waits for one key, without echo. An extended key gives a NUL, then its scan code.
  virtual std::string wait_key() = 0;
  // The waiting key, or an empty text when none comes within a few milliseconds (a polling
  // loop stays cheap); an extended key comes as both characters.
  virtual std::string poll_key() = 0;

  // Sounds a tone of a frequency in Hz for a number of clock ticks of 1/18.2 s, to its end.
  virtual void tone(int frequency, int ticks) = 0;
  // The PC's short beep of about 800 Hz.
  virtual void standard_beep() = 0;
  // Waits a number of clock ticks of 1/18.2 s, showing the screen first.
  virtual void wait_ticks(int ticks) = 0;

  // The value of an environment variable, empty when it is not set.
  virtual std::string get_environment(const std::string& name) = 0;
  // Runs the command interpreter interactively and waits until the user leaves it.
  virtual void run_shell() = 0;
  // Today's date as MM-DD-YYYY.
  virtual std::string today() = 0;
};

#endif
