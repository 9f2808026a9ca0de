#include "devices/printer_setting.h"

#include <gtest/gtest.h>

TEST(PrinterSetting, TextOperations) {
  EXPECT_EQ(part_before("LPT1,NOBEEP", ","), "LPT1");
  EXPECT_EQ(part_before("LPT1", ","), "LPT1");
  EXPECT_EQ(part_before("LPT1", ""), "LPT1");
  EXPECT_EQ(strip_leading("ABABC", "AB"), "C");
  EXPECT_EQ(strip_leading("ABAB", "AB"), "");
  EXPECT_EQ(strip_leading("AB", "ABC"), "AB");
  EXPECT_EQ(strip_leading("", "AB"), "");
  EXPECT_EQ(strip_leading("ABC", ""), "ABC");
}
