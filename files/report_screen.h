#ifndef FILES_REPORT_SCREEN_H
#define FILES_REPORT_SCREEN_H
// A terminal as a page that a command-line program draws whole, again and again: while it is
// held, the terminal shows its alternate screen, each page replaces the last one from the top
// left, and keys typed meanwhile are not echoed onto it; the user's own screen and the
// terminal's modes come back when it is let go. Plain control sequences of
// the xterm family, which every terminal emulator of today follows; no terminal library.

#include <optional>
#include <string_view>
#include <termios.h>

struct WindowSize {
  int rows = 0;     // 0 when the terminal does not tell
  int columns = 0;
};

class ReportScreen {
 public:
  // Takes the terminal on `fd` (standard output): its alternate screen, and its echo while
  // the program is in the terminal's foreground. Raises the failure of the write.
  explicit ReportScreen(int fd);
  // Gives the user's own screen and the echo back; a terminal that is gone is let be.
  ~ReportScreen();
  ReportScreen(const ReportScreen&) = delete;
  ReportScreen& operator=(const ReportScreen&) = delete;

  // The window's size now.
  WindowSize window_size() const;
  // Clears the screen and draws `page` from the top left, lines ended by line feeds. The
  // caller fits it to the window: a page of as many lines as there are rows does not scroll.
  // Raises the failure of the write.
  void show(std::string_view page);

 private:
  int fd_;
  std::optional<termios> modes_;  // the terminal's modes before its echo was taken
};

#endif
