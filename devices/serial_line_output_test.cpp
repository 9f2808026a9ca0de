// A serial port through the channels, on a pseudo-terminal of the test's own.

#include "devices/serial_line_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "tests/support/device_channels.h"

namespace {

using Channels = DeviceChannels;

}  // namespace

TEST_F(Channels, SerialLineIsSetRawAt9600WithoutFlowControl) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave = ptsname(master);
  env["BXQ_COM2"] = slave;
  files.open_output("COM2", 1);
  files.write_bytes(1, "A\nB\r\n\x1a");
  int fd = open(slave.c_str(), O_RDWR | O_NOCTTY);
  termios tio;
  ASSERT_EQ(tcgetattr(fd, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B9600);
  EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL), static_cast<tcflag_t>(CS8 | CLOCAL));
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  close(fd);
  char got[16] = {};
  EXPECT_EQ(read(master, got, sizeof got), 6);
  EXPECT_EQ(std::string(got, 6), "A\nB\r\n\x1a");
  files.close(1);
  close(master);
}
