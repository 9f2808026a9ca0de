#include "screens/device_error_screen.h"

#include <gtest/gtest.h>

#include "tests/support/golden_screen.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"

namespace {

// A row of the device error screen: the frame's edges around the inner box, with `inside`
// filling columns 5 to 76.
std::string boxed(std::string inside) {
  inside.resize(72, ' ');
  return "║░▒▓" + inside + "▓▒░║";
}

const RecordedTone error_tone_played{196, 6};

}  // namespace

TEST(DeviceErrorScreen, ScreenToneAndKey) {
  ScriptedPlatform io;
  io.keys = "x";
  io.record_snapshots = true;
  show_device_error(io, "", "C:\\OUT.TXT");
  ASSERT_EQ(io.snapshots.size(), 1u);
  EXPECT_EQ(io.keys_read, "x");
  EXPECT_EQ(io.tones, std::vector<RecordedTone>{error_tone_played});
  // Blinking bright white for the heading, bright white for the middle of the explanation.
  EXPECT_TRUE(matches_golden(io.screen, "screens/golden/device_error_screen.screen"));
}

TEST(DeviceErrorScreen, NobeepIsSilent) {
  ScriptedPlatform io;
  io.keys = "\x1b";
  show_device_error(io, "NOBEEP", "LPT1:");
  EXPECT_TRUE(io.tones.empty());
  EXPECT_EQ(row_text(io.screen, 9), boxed("  THE DEVICE/FILE (LPT1:)"));
}
