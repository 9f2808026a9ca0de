#include "platform/output_target.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>

namespace {

struct DeviceCase {
  const char* name;
  bool serial;
  std::string node;      // the default node
  std::string fallback;  // taken when the default node is missing; empty: none
};

const DeviceCase device_cases[] = {
    {"PRN", false, "/dev/lp0", "/dev/usb/lp0"},  {"AUX", true, "/dev/ttyS0", ""},
    {"LPT1", false, "/dev/lp0", "/dev/usb/lp0"}, {"LPT2", false, "/dev/lp1", "/dev/usb/lp1"},
    {"LPT3", false, "/dev/lp2", "/dev/usb/lp2"}, {"COM1", true, "/dev/ttyS0", ""},
    {"COM2", true, "/dev/ttyS1", ""},            {"COM3", true, "/dev/ttyS2", ""},
    {"COM4", true, "/dev/ttyS3", ""},
};

Environment environment_of(std::map<std::string, std::string> values) {
  return [values](const std::string& name) {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  };
}

}  // namespace

TEST(OutputTarget, EachDeviceNameLeadsToItsDefaultNode) {
  for (const DeviceCase& c : device_cases) {
    SCOPED_TRACE(c.name);
    OutputTarget t = resolve_output_target(c.name, environment_of({}));
    EXPECT_EQ(t.kind, OutputTarget::Kind::device);
    EXPECT_EQ(t.serial, c.serial);
    EXPECT_FALSE(t.creatable);
    bool node_there = ::access(c.node.c_str(), F_OK) == 0;
    EXPECT_EQ(t.path, node_there || c.fallback.empty() ? c.node : c.fallback);
  }
}

TEST(OutputTarget, EachDeviceFollowsItsOwnSetting) {
  for (const DeviceCase& c : device_cases) {
    SCOPED_TRACE(c.name);
    std::string variable = std::string("BXQ_") + c.name;
    OutputTarget path = resolve_output_target(c.name, environment_of({{variable, "/tmp/out"}, {"BXQ_LPT9", "x"}}));
    EXPECT_EQ(path.kind, OutputTarget::Kind::device);
    EXPECT_EQ(path.path, "/tmp/out");
    EXPECT_EQ(path.serial, c.serial);
    OutputTarget command = resolve_output_target(c.name, environment_of({{variable, "|lp -d x"}}));
    EXPECT_EQ(command.kind, OutputTarget::Kind::command);
    EXPECT_EQ(command.path, "lp -d x");
  }
}

TEST(OutputTarget, OtherNamesAreFiles) {
  for (const char* name : {"prn", "LPT4", "COM0", "LPT1:", " PRN"}) {
    SCOPED_TRACE(name);
    OutputTarget t = resolve_output_target(name, environment_of({{"BXQ_LPT1", "/tmp/out"}, {"BXQ_PRN", "/tmp/out"}}));
    EXPECT_EQ(t.kind, OutputTarget::Kind::file);
    EXPECT_EQ(t.names, LetterCase::ignored);
  }
}
