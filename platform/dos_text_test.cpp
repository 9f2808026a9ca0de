#include "platform/dos_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(DosText, TrimsRemoveSpacesOnly) {
  EXPECT_EQ(left_trim("  2.5  "), "2.5  ");
  EXPECT_EQ(left_trim("\t 2"), "\t 2");
  EXPECT_EQ(left_trim("   "), "");
  EXPECT_EQ(left_trim(""), "");
  EXPECT_EQ(right_trim("  2.5  "), "  2.5");
  EXPECT_EQ(right_trim("2 \t"), "2 \t");
  EXPECT_EQ(right_trim("   "), "");
}

TEST(DosText, UpperCaseOfCodePage437) {
  EXPECT_EQ(to_upper_cp437("azAZ09 j-"), "AZAZ09 J-");
  std::string lower = "\x84\x94\x81\x82\xa4\x86\x87";
  EXPECT_EQ(to_upper_cp437(lower), "\x8e\x99\x9a\x90\xa5\x8f\x80");
  // every other byte stays: the capitals themselves, other accented letters, controls
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    bool changes = (b >= 'a' && b <= 'z') || lower.find(c) != std::string::npos;
    if (!changes) {
      EXPECT_EQ(to_upper_cp437(c), c) << b;
    }
  }
}
