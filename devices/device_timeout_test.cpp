#include "devices/device_timeout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

TEST(DeviceTimeout, PlainDecimalSecondsFromAThousandthToADayAreTaken) {
  struct Case {
    const char* setting;
    std::optional<double> seconds;
  } cases[] = {
      {"", default_device_timeout}, {"5", 5},         {"0.5", 0.5},       {".5", 0.5},
      {"0.001", 0.001},             {"86400", 86400}, {"30.000", 30},     {"0", std::nullopt},
      {"0.0009", std::nullopt},     {"-1", std::nullopt}, {"86401", std::nullopt}, {"86400.5", std::nullopt},
      {"abc", std::nullopt},        {"nan", std::nullopt}, {"inf", std::nullopt},  {"1,5", std::nullopt},
      {"1e3", std::nullopt},        {"+5", std::nullopt},  {" 5", std::nullopt},   {"5 ", std::nullopt},
      {"5s", std::nullopt},         {"0x10", std::nullopt},
  };
  // However many digits: the number they write, and a refusal only for where it lies.
  EXPECT_EQ(device_timeout_seconds("30." + std::string(400, '0')), 30.0);
  EXPECT_EQ(device_timeout_seconds(std::string(400, '0') + "2.5"), 2.5);
  EXPECT_EQ(device_timeout_seconds("0." + std::string(330, '0') + "1"), std::nullopt);
  EXPECT_EQ(device_timeout_seconds("9" + std::string(400, '9')), std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(device_timeout_seconds(c.setting), c.seconds);
  }
}

TEST(DeviceTimeout, ABadSettingIsRefusedWithWhatIsAccepted) {
  const char* before = std::getenv(device_timeout_variable);
  std::string kept = before ? before : "";
  ::setenv(device_timeout_variable, "1,5", 1);
  EXPECT_EQ(device_timeout_setting_problem(), "BXQ_DEVICE_TIMEOUT=1,5: must be a number of seconds from 0.001 to "
                                              "86400, with a point as the decimal mark");
  ::setenv(device_timeout_variable, "\x1b]2;owned\x07", 1);
  EXPECT_EQ(device_timeout_setting_problem(), "BXQ_DEVICE_TIMEOUT=\\x1b]2;owned\\x07: must be a number of seconds from "
                                              "0.001 to 86400, with a point as the decimal mark");
  ::setenv(device_timeout_variable, "0.25", 1);
  EXPECT_EQ(device_timeout_setting_problem(), "");
  ::unsetenv(device_timeout_variable);
  EXPECT_EQ(device_timeout_setting_problem(), "");
  if (before) ::setenv(device_timeout_variable, kept.c_str(), 1);
}
