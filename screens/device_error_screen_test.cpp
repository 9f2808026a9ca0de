#include "screens/device_error_screen.h"

#include <gtest/gtest.h>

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

TEST(DeviceErrorScreen, RowsColoursToneAndKey) {
  ScriptedPlatform io;
  io.keys = "x";
  io.record_snapshots = true;
  show_device_error(io, "C:\\OUT.TXT", "", "C:\\OUT.TXT");
  ASSERT_EQ(io.snapshots.size(), 1u);
  EXPECT_EQ(io.keys_read, "x");
  EXPECT_EQ(io.tones, std::vector<RecordedTone>{error_tone_played});

  EXPECT_EQ(row_text(io.screen, 2), "║░░░ < BXQ FORM PACKAGE > " + repeat("░", 53) + "║");
  EXPECT_EQ(row_text(io.screen, 4), "║░ │" + std::string(32, ' ') + "ERROR" + std::string(35, ' ') + "│ ░║");
  EXPECT_EQ(row_text(io.screen, 6), "║░" + repeat("▒", 76) + "░║");
  EXPECT_EQ(row_text(io.screen, 7), "║░▒" + repeat("▓", 74) + "▒░║");
  EXPECT_EQ(row_text(io.screen, 8), boxed(""));
  EXPECT_EQ(row_text(io.screen, 9), boxed("  THE DEVICE/FILE (C:\\OUT.TXT)"));
  EXPECT_EQ(row_text(io.screen, 10), boxed("  SET IN THE ENVIROMENTAL VARIABLE `PXCNFG' FOR PAXTER'S PRINTED"));
  EXPECT_EQ(row_text(io.screen, 11),
            boxed("  OUTPUT DOES NOT APPEAR TO BE A CHARACTER DEVICE TO WHICH PRINTING OF"));
  EXPECT_EQ(row_text(io.screen, 12), boxed("  THE REQUESTED DATA/FUNCTION SHOULD BE ATTEMPTED. PRINTING THE"));
  EXPECT_EQ(row_text(io.screen, 13), boxed("  REQUESTED DATA/FUNCTION TO A FILE IS PROVIDED BY OTHER SELECTIONS."));
  EXPECT_EQ(row_text(io.screen, 14), boxed("  THE CORRECT SYNTAX IS `SET PXCNFG = PRINT:[DEVICE]' WHERE DEVICE IS"));
  EXPECT_EQ(row_text(io.screen, 15), boxed("  PRN, LPT1, LPT2, LPT3, AUX,  COM1, COM2, COM3, OR COM4 WITH NO COLON"));
  EXPECT_EQ(row_text(io.screen, 16), boxed("  AFTER THE DEVICE NAME. SEE THE INSTALL TEXT FILE FOR OTHER OPTIONS."));
  EXPECT_EQ(row_text(io.screen, 17), boxed(""));
  EXPECT_EQ(row_text(io.screen, 18), "║░▒" + repeat("▓", 74) + "▒░║");
  EXPECT_EQ(row_text(io.screen, 19), "║░" + repeat("▒", 76) + "░║");
  EXPECT_EQ(row_text(io.screen, 21), "║░ │" + std::string(29, ' ') + "Press any key." + std::string(29, ' ') + "│ ░║");
  EXPECT_EQ(row_text(io.screen, 25), std::string(80, ' '));

  // Blinking bright white for the heading, bright white for the middle of the explanation.
  EXPECT_EQ(row_foregrounds(io.screen, 4), std::string(36, '7') + std::string(5, 'v') + std::string(39, '7'));
  EXPECT_EQ(row_foregrounds(io.screen, 11), std::string(12, '7') + std::string(62, 'f') + std::string(6, '7'));
  EXPECT_EQ(row_foregrounds(io.screen, 12), std::string(6, '7') + std::string(48, 'f') + std::string(26, '7'));
  for (int row : {9, 10, 13, 14, 15, 16, 21}) EXPECT_EQ(row_foregrounds(io.screen, row), std::string(80, '7')) << row;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_backgrounds(io.screen, row), std::string(80, '0')) << row;
  EXPECT_EQ(io.screen.foreground(), 7);
}

TEST(DeviceErrorScreen, NobeepIsSilent) {
  ScriptedPlatform io;
  io.keys = "\x1b";
  show_device_error(io, "LPT1:", "NOBEEP", "LPT1:");
  EXPECT_TRUE(io.tones.empty());
  EXPECT_EQ(row_text(io.screen, 9), boxed("  THE DEVICE/FILE (LPT1:)"));
}
