#include "files/report_screen.h"

#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/failure.h"
#include "platform/os_error.h"

namespace {

constexpr std::string_view enter_alternate_screen = "\x1b[?1049h";
constexpr std::string_view leave_alternate_screen = "\x1b[?1049l";
// Home, then erase the whole screen.
constexpr std::string_view clear_from_home = "\x1b[H\x1b[2J";

void write_or_raise(int fd, std::string_view bytes) {
  if (int err = write_all(fd, bytes); err != 0) raise_os_error(err, false);
}

}  // namespace

ReportScreen::ReportScreen(int fd) : fd_(fd) {
  // A key typed in the window would be echoed onto the report, and Enter on a full page
  // would scroll its first line away. A watch in the background leaves the modes alone.
  termios modes{};
  if (::tcgetpgrp(fd_) == ::getpgrp() && ::tcgetattr(fd_, &modes) == 0) {
    termios quiet = modes;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    if (::tcsetattr(fd_, TCSANOW, &quiet) == 0) modes_ = modes;
  }
  try {
    write_or_raise(fd_, enter_alternate_screen);
  } catch (const Failure&) {
    if (modes_) ::tcsetattr(fd_, TCSANOW, &*modes_);
    throw;
  }
}

ReportScreen::~ReportScreen() {
  write_all(fd_, leave_alternate_screen);
  if (modes_) ::tcsetattr(fd_, TCSANOW, &*modes_);
}

WindowSize ReportScreen::window_size() const {
  struct winsize size {};
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

void ReportScreen::show(std::string_view page) {
  // The last line feed would scroll a full page up by one row: the cursor stays on that line.
  if (page.ends_with('\n')) page.remove_suffix(1);
  std::string bytes(clear_from_home);
  bytes += page;
  write_or_raise(fd_, bytes);
}
