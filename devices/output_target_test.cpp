#include "devices/output_target.h"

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
  bool queue_last;       // with neither node there, the default print queue
};

const DeviceCase device_cases[] = {
    {"PRN", false, "/dev/lp0", "/dev/usb/lp0", true},   {"AUX", true, "/dev/ttyS0", "", false},
    {"LPT1", false, "/dev/lp0", "/dev/usb/lp0", true},  {"LPT2", false, "/dev/lp1", "/dev/usb/lp1", false},
    {"LPT3", false, "/dev/lp2", "/dev/usb/lp2", false}, {"COM1", true, "/dev/ttyS0", "", false},
    {"COM2", true, "/dev/ttyS1", "", false},            {"COM3", true, "/dev/ttyS2", "", false},
    {"COM4", true, "/dev/ttyS3", "", false},
};

bool exists(const std::string& path) { return !path.empty() && ::access(path.c_str(), F_OK) == 0; }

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
    EXPECT_EQ(t.serial, c.serial);
    if (c.queue_last && !exists(c.node) && !exists(c.fallback)) {
      EXPECT_EQ(t.kind, OutputTarget::Kind::queue);
      EXPECT_EQ(t.path, "");
      continue;
    }
    EXPECT_EQ(t.kind, OutputTarget::Kind::device);
    EXPECT_FALSE(t.creatable);
    EXPECT_EQ(t.path, exists(c.node) || c.fallback.empty() ? c.node : c.fallback);
  }
}

TEST(OutputTarget, PrnAndAuxFollowLpt1AndCom1UnlessSetThemselves) {
  auto env = environment_of({{"BXQ_LPT1", "/tmp/lpt1"}, {"BXQ_COM1", "|cat"}, {"BXQ_AUX", ""}});
  EXPECT_EQ(resolve_output_target("PRN", env).path, "/tmp/lpt1");
  OutputTarget aux = resolve_output_target("AUX", env);
  EXPECT_EQ(aux.kind, OutputTarget::Kind::command);
  EXPECT_EQ(aux.path, "cat");
  EXPECT_TRUE(aux.serial);
  auto own = environment_of({{"BXQ_LPT1", "/tmp/lpt1"}, {"BXQ_PRN", "/tmp/prn"}});
  EXPECT_EQ(resolve_output_target("PRN", own).path, "/tmp/prn");
  EXPECT_EQ(resolve_output_target("LPT1", own).path, "/tmp/lpt1");
}

TEST(OutputTarget, CupsValuesNameAPrintQueue) {
  for (const DeviceCase& c : device_cases) {
    SCOPED_TRACE(c.name);
    std::string variable = std::string("BXQ_") + c.name;
    OutputTarget named = resolve_output_target(c.name, environment_of({{variable, "cups:office"}}));
    EXPECT_EQ(named.kind, OutputTarget::Kind::queue);
    EXPECT_EQ(named.path, "office");
    OutputTarget fallback = resolve_output_target(c.name, environment_of({{variable, "cups:"}}));
    EXPECT_EQ(fallback.kind, OutputTarget::Kind::queue);
    EXPECT_EQ(fallback.path, "");
  }
  // Only the exact prefix: anything else stays a path.
  EXPECT_EQ(resolve_output_target("LPT1", environment_of({{"BXQ_LPT1", "CUPS:office"}})).kind,
            OutputTarget::Kind::device);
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
