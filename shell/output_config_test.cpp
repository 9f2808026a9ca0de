#include "shell/output_config.h"

#include <gtest/gtest.h>

#include "platform/scripted_platform.h"
#include "screens/shell_state.h"

TEST(OutputConfig, TextOperations) {
  EXPECT_EQ(part_before("LPT1,NOBEEP", ","), "LPT1");
  EXPECT_EQ(part_before("LPT1", ","), "LPT1");
  EXPECT_EQ(part_before("LPT1", ""), "LPT1");
  EXPECT_EQ(strip_leading("ABABC", "AB"), "C");
  EXPECT_EQ(strip_leading("ABAB", "AB"), "");
  EXPECT_EQ(strip_leading("AB", "ABC"), "AB");
  EXPECT_EQ(strip_leading("", "AB"), "");
  EXPECT_EQ(strip_leading("ABC", ""), "ABC");
}

TEST(OutputConfig, ParsesTheSetting) {
  struct Case {
    const char* setting;  // nullptr: PXCNFG not set
    const char* device;
    const char* options;
    const char* status;
  } cases[] = {
      {nullptr, "PRN", "", "G"},
      {"", "PRN", "", "G"},
      {"PRINT:LPT1,NOBEEP", "LPT1", "NOBEEP", "G"},
      {"NOBEEP,PRINT:LPT1", "LPT1", "NOBEEP", "G"},
      {"print:lpt2", "LPT2", "", "G"},
      {"PRINT: LPT1 , NOBEEP", "LPT1", "NOBEEP", "G"},
      {"NOBEEP", "PRN", "NOBEEP", "G"},
      {"LPT1", "PRN", "", "G"},
      {"PRINT:LPT1:", "LPT1:", "", "B"},
      {"PRINT:C:\\OUT.TXT", "C:\\OUT.TXT", "", "B"},
      {"PRINT:LPT1 NOBEEP", "LPT1 NOBEEP", "NOBEEP", "B"},
      {"PRINT:LPT1,NOBEEP2", "LPT1", "NOBEEP2", "G"},
      {"PRINT:LPT1,NOBEEP  ", "LPT1", "NOBEEP", "G"},
      {"PRINT:LPT1,NOBEEP X", "LPT1", "NOBEEP X", "G"},
      {"PPRINT:LPT1", "RINT:LPT1", "", "B"},
      {"PRINT:PRINT:COM2", "COM2", "", "G"},
      {"PRINT:", "PRN", "", "G"},
      {"PRINT:   ,NOBEEP", "PRN", "NOBEEP", "G"},
      {"XPRINT:AUX", "AUX", "", "G"},
      {"PRINT:com4,nobeep", "COM4", "NOBEEP", "G"},
      {"PRINT:LPT4", "LPT4", "", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(not set)");
    ScriptedPlatform io;
    if (c.setting) io.environment["PXCNFG"] = c.setting;
    std::string device = "PRN", options, label, status;
    read_output_config(io, device, options, label);
    check_output_device(device, status);
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(label, c.device);
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(status, c.status);
  }
}

TEST(OutputConfig, ClassifiesTheNameAfterTrailingBlanks) {
  std::string device = "LPT1  ", status;
  check_output_device(device, status);
  EXPECT_EQ(device, "LPT1");
  EXPECT_EQ(status, "G");
  device = "  LPT1";
  check_output_device(device, status);
  EXPECT_EQ(status, "B");
  device = "lpt1";
  check_output_device(device, status);
  EXPECT_EQ(status, "B");
}
