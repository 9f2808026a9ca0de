#include "shell/output_device_setting.h"

#include <gtest/gtest.h>

#include "screens/run_state.h"
#include "tests/support/scripted_platform.h"

TEST(OutputDeviceSetting, ParsesTheSetting) {
  struct Case {
    const char* setting;  // nullptr: PXCNFG not set
    const char* device;
    const char* options;
    DeviceStatus status;
  } cases[] = {
      {nullptr, "PRN", "", DeviceStatus::good},
      {"", "PRN", "", DeviceStatus::good},
      {"PRINT:LPT1,NOBEEP", "LPT1", "NOBEEP", DeviceStatus::good},
      {"NOBEEP,PRINT:LPT1", "LPT1", "NOBEEP", DeviceStatus::good},
      {"print:lpt2", "LPT2", "", DeviceStatus::good},
      {"PRINT: LPT1 , NOBEEP", "LPT1", "NOBEEP", DeviceStatus::good},
      {"NOBEEP", "PRN", "NOBEEP", DeviceStatus::good},
      {"LPT1", "PRN", "", DeviceStatus::good},
      {"PRINT:LPT1:", "LPT1:", "", DeviceStatus::bad},
      {"PRINT:C:\\OUT.TXT", "C:\\OUT.TXT", "", DeviceStatus::bad},
      {"PRINT:LPT1 NOBEEP", "LPT1 NOBEEP", "NOBEEP", DeviceStatus::bad},
      {"PRINT:LPT1,NOBEEP2", "LPT1", "NOBEEP2", DeviceStatus::good},
      {"PRINT:LPT1,NOBEEP  ", "LPT1", "NOBEEP", DeviceStatus::good},
      {"PRINT:LPT1,NOBEEP X", "LPT1", "NOBEEP X", DeviceStatus::good},
      {"PPRINT:LPT1", "RINT:LPT1", "", DeviceStatus::bad},
      {"PRINT:PRINT:COM2", "COM2", "", DeviceStatus::good},
      {"PRINT:", "PRN", "", DeviceStatus::good},
      {"PRINT:   ,NOBEEP", "PRN", "NOBEEP", DeviceStatus::good},
      {"XPRINT:AUX", "AUX", "", DeviceStatus::good},
      {"PRINT:com4,nobeep", "COM4", "NOBEEP", DeviceStatus::good},
      {"PRINT:LPT4", "LPT4", "", DeviceStatus::bad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(not set)");
    ScriptedPlatform io;
    if (c.setting) io.environment["PXCNFG"] = c.setting;
    std::string device = "PRN", options, label;
    DeviceStatus status = DeviceStatus::unchecked;
    read_output_device_setting(io, device, options, label);
    check_output_device(device, status);
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(label, c.device);
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(status, c.status);
  }
}

TEST(OutputDeviceSetting, ClassifiesTheNameAfterTrailingBlanks) {
  std::string device = "LPT1  ";
  DeviceStatus status = DeviceStatus::unchecked;
  check_output_device(device, status);
  EXPECT_EQ(device, "LPT1");
  EXPECT_EQ(status, DeviceStatus::good);
  device = "  LPT1";
  check_output_device(device, status);
  EXPECT_EQ(status, DeviceStatus::bad);
  device = "lpt1";
  check_output_device(device, status);
  EXPECT_EQ(status, DeviceStatus::bad);
}
