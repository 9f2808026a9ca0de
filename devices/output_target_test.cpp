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

// A device's path, with how it may be made, whichever of a node or a serial line it is; none
// for any other kind of target.
struct PathOf {
  bool serial;
  std::string path;
  Creation creation;
};
std::optional<PathOf> device_path(const OutputTarget& t) {
  if (const auto* node = std::get_if<DeviceNodeTarget>(&t)) return PathOf{false, node->path, node->creation};
  if (const auto* line = std::get_if<SerialLineTarget>(&t)) return PathOf{true, line->path, line->creation};
  return std::nullopt;
}

}  // namespace

TEST(OutputTarget, EachDeviceNameLeadsToItsDefaultNode) {
  for (const DeviceCase& c : device_cases) {
    SCOPED_TRACE(c.name);
    OutputTarget t = resolve_output_target(c.name, environment_of({}));
    if (c.queue_last && !exists(c.node) && !exists(c.fallback)) {
      ASSERT_TRUE(std::holds_alternative<PrintQueueTarget>(t));
      EXPECT_EQ(std::get<PrintQueueTarget>(t).queue, "");
      continue;
    }
    std::optional<PathOf> path = device_path(t);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->serial, c.serial);
    EXPECT_EQ(path->creation, Creation::never);
    EXPECT_EQ(path->path, exists(c.node) || c.fallback.empty() ? c.node : c.fallback);
  }
}

TEST(OutputTarget, PrnAndAuxFollowLpt1AndCom1UnlessSetThemselves) {
  auto env = environment_of({{"BXQ_LPT1", "/tmp/lpt1"}, {"BXQ_COM1", "|cat"}, {"BXQ_AUX", ""}});
  EXPECT_EQ(device_path(resolve_output_target("PRN", env))->path, "/tmp/lpt1");
  OutputTarget aux = resolve_output_target("AUX", env);
  ASSERT_TRUE(std::holds_alternative<PrintCommandTarget>(aux));
  EXPECT_EQ(std::get<PrintCommandTarget>(aux).command_line, "cat");
  auto own = environment_of({{"BXQ_LPT1", "/tmp/lpt1"}, {"BXQ_PRN", "/tmp/prn"}});
  EXPECT_EQ(device_path(resolve_output_target("PRN", own))->path, "/tmp/prn");
  EXPECT_EQ(device_path(resolve_output_target("LPT1", own))->path, "/tmp/lpt1");
  // AUX is a serial port whichever device's setting it follows.
  EXPECT_TRUE(device_path(resolve_output_target("AUX", environment_of({{"BXQ_COM1", "/tmp/com1"}})))->serial);
}

TEST(OutputTarget, CupsValuesNameAPrintQueue) {
  for (const DeviceCase& c : device_cases) {
    SCOPED_TRACE(c.name);
    std::string variable = std::string("BXQ_") + c.name;
    OutputTarget named = resolve_output_target(c.name, environment_of({{variable, "cups:office"}}));
    ASSERT_TRUE(std::holds_alternative<PrintQueueTarget>(named));
    EXPECT_EQ(std::get<PrintQueueTarget>(named).queue, "office");
    OutputTarget fallback = resolve_output_target(c.name, environment_of({{variable, "cups:"}}));
    ASSERT_TRUE(std::holds_alternative<PrintQueueTarget>(fallback));
    EXPECT_EQ(std::get<PrintQueueTarget>(fallback).queue, "");
    EXPECT_EQ(print_queue_of(c.name, environment_of({{variable, "cups:office"}})), "office");
  }
  // Only the exact prefix: anything else stays a path.
  EXPECT_TRUE(device_path(resolve_output_target("LPT1", environment_of({{"BXQ_LPT1", "CUPS:office"}}))));
  EXPECT_EQ(print_queue_of("LPT1", environment_of({{"BXQ_LPT1", "CUPS:office"}})), std::nullopt);
  EXPECT_EQ(print_queue_of("LPT1", environment_of({{"BXQ_LPT1", "|"}})), std::nullopt);
  EXPECT_EQ(print_queue_of("OUT.TXT", environment_of({})), std::nullopt);
}

TEST(OutputTarget, EachDeviceFollowsItsOwnSetting) {
  for (const DeviceCase& c : device_cases) {
    SCOPED_TRACE(c.name);
    std::string variable = std::string("BXQ_") + c.name;
    std::optional<PathOf> path =
        device_path(resolve_output_target(c.name, environment_of({{variable, "/tmp/out"}, {"BXQ_LPT9", "x"}})));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->path, "/tmp/out");
    EXPECT_EQ(path->serial, c.serial);
    EXPECT_EQ(path->creation, Creation::outside_device_folder);
    OutputTarget command = resolve_output_target(c.name, environment_of({{variable, "|lp -d x"}}));
    ASSERT_TRUE(std::holds_alternative<PrintCommandTarget>(command));
    EXPECT_EQ(std::get<PrintCommandTarget>(command).command_line, "lp -d x");
  }
}

TEST(OutputTarget, OtherNamesAreFiles) {
  for (const char* name : {"prn", "LPT4", "COM0", "LPT1:", " PRN"}) {
    SCOPED_TRACE(name);
    OutputTarget t = resolve_output_target(name, environment_of({{"BXQ_LPT1", "/tmp/out"}, {"BXQ_PRN", "/tmp/out"}}));
    ASSERT_TRUE(std::holds_alternative<FileTarget>(t));
    EXPECT_EQ(std::get<FileTarget>(t).path, name);
  }
}
