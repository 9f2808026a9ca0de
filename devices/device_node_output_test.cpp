// A device's node or setting through the channels: added to, bytes raw, a FIFO that takes
// nothing timed out, and no node ever made in the device folder.

#include "devices/device_node_output.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/failure.h"
#include "tests/support/device_channels.h"
#include "tests/support/failure_code_of.h"

namespace {

using Channels = DeviceChannels;

}  // namespace

TEST_F(Channels, FifoWhoseReaderNeverReadsTimesOut) {
  int reader = printer_that_never_reads();
  ASSERT_GE(reader, 0);
  env["BXQ_DEVICE_TIMEOUT"] = "0.3";
  files.open_output("LPT1", 1);
  // Far more than a pipe holds.
  EXPECT_EQ(failure_code_of([&] { files.write_bytes(1, std::string(1 << 20, 'x')); }), failure_code::device_timeout);
  // A reader that goes away leaves a device that is not there, and the program runs on.
  close(reader);
  EXPECT_EQ(failure_code_of([&] { files.write_bytes(1, "x"); }), failure_code::device_unavailable);
  files.close(1);
}

TEST_F(Channels, DeviceFileIsAppendedToAndTakesBytesRaw) {
  env["BXQ_LPT2"] = dir.path() + "/printer.out";
  EXPECT_EQ(copy_to("LPT2", all_bytes()), 0);
  EXPECT_EQ(copy_to("LPT2", "more"), 0);
  EXPECT_EQ(dir.read("printer.out"), all_bytes() + "more");
}

TEST_F(Channels, NoNodeIsCreatedInTheDeviceFolderHoweverThePathIsSpelt) {
  // Fresh names, removed even when the test fails.
  std::string base = "bxq-test-" + std::to_string(getpid()) + "-";
  struct Removed {
    std::vector<std::string> paths;
    ~Removed() {
      for (const std::string& p : paths) unlink(p.c_str());
    }
  } created;
  for (char k = '1'; k <= '5'; ++k) created.paths.push_back("/dev/" + base + k);
  std::string up;
  for (int i = 0; i < 40; ++i) up += "../";
  symlink("/dev", "DEVLINK");
  symlink(created.paths[4].c_str(), "NODE");
  const std::string settings[] = {"//dev/" + base + "1", "/./dev/" + base + "2", up + "dev/" + base + "3",
                                  "DEVLINK/" + base + "4", "NODE"};
  for (const std::string& setting : settings) {
    SCOPED_TRACE(setting);
    env["BXQ_LPT2"] = setting;
    EXPECT_EQ(copy_to("LPT2"), failure_code::device_unavailable);
  }
  for (const std::string& p : created.paths) EXPECT_EQ(access(p.c_str(), F_OK), -1) << p << " was created";
  // A folder of that name elsewhere is an ordinary folder.
  mkdir("dev", 0755);
  env["BXQ_LPT2"] = "dev/printer.out";
  EXPECT_EQ(copy_to("LPT2", "printed"), 0);
  EXPECT_EQ(dir.read("dev/printer.out"), "printed");
  // A link to a node that is there is followed to it, as the links to serial lines are.
  symlink("/dev/null", "BY-ID");
  env["BXQ_LPT2"] = "BY-ID";
  EXPECT_EQ(copy_to("LPT2", "printed"), 0);
}
