#include "platform/decimal_setting.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

TEST(DecimalSetting, DigitsWithOnePointAreReadExactlyWhateverTheirLength) {
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"0", 0.0}, {"10", 10.0}, {"0.25", 0.25}, {".5", 0.5}, {"3.", 3.0}, {"007.50", 7.5},
      // far more digits than a double holds, on either side of the point
      {std::string(400, '0') + "5", 5.0},
      {"5." + std::string(5000, '0') + "1", 5.0},
      {"0." + std::string(300, '0') + "1", 1e-301},
      // below the smallest double: the nearest is 0, never a refusal
      {"0." + std::string(330, '0') + "1", 0.0},
      {"." + std::string(400, '0') + "9", 0.0},
      // past the largest
      {"1" + std::string(400, '0'), infinity},
      {"0000" + std::string(310, '9') + ".5", infinity},
      {"", std::nullopt}, {".", std::nullopt}, {"1.2.3", std::nullopt}, {"-1", std::nullopt},
      {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1e3", std::nullopt},
      {"1,5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(plain_decimal(c.text), c.value);
  }
}
