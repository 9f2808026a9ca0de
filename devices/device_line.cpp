#include "devices/device_line.h"

#include <cerrno>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <termios.h>

#include "platform/device_wait.h"
#include "platform/failure.h"
#include "platform/os_error.h"
#include "platform/termination.h"

namespace {
constexpr unsigned lp_major = 6;
constexpr unsigned usb_major = 180;
constexpr unsigned usblp_minors = 16;  // minors 0-15 of the USB major are printers
constexpr int drain_step_ms = 20;
}  // namespace

bool is_printer_node(const struct stat& st) {
  if (!S_ISCHR(st.st_mode)) return false;
  unsigned maj = major(st.st_rdev), min = minor(st.st_rdev);
  return maj == lp_major || (maj == usb_major && min < usblp_minors);
}

void ask_printer_to_report_errors(int fd) { ::ioctl(fd, LPABORT, 1); }

int printer_status_failure(int fd) {
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) return 0;
  return failure_code_for_printer_status(status);
}

void set_serial_line(int fd) {
  termios tio;
  if (::tcgetattr(fd, &tio) != 0) raise_os_error(errno, Access::device);
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) raise_os_error(errno, Access::device);
}

bool drain_serial_line(int fd, double seconds) {
  for (double waited = 0;; waited += drain_step_ms / 1e3) {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued == 0) return true;
    if (waited >= seconds) return false;
    if (termination_requested()) throw ProgramEnd{};
    pause_device(drain_step_ms);
  }
}
