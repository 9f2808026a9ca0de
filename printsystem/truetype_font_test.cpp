#include "printsystem/truetype_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/failure.h"
#include "printsystem/mapped_file.h"
#include "tests/support/failure_code_of.h"

namespace {

const char* const font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

}  // namespace

TEST(TrueTypeFont, ReadsTheGlyphsAndMetricsOfAFace) {
  MappedFile file(font_file);
  TrueTypeFont font(file.bytes());
  EXPECT_EQ(font.metrics().units_per_em, 2048);
  EXPECT_EQ(font.metrics().ascent, 1901);
  EXPECT_EQ(font.metrics().descent, -483);
  EXPECT_TRUE(font.metrics().fixed_pitch);
  EXPECT_EQ(font.postscript_name(), "DejaVuSansMono");
  // Characters of both ends of the basic plane's map, and one it lacks.
  for (char32_t c : {U'X', U'é', U'═', U'☺', U'■'}) {
    EXPECT_NE(font.glyph(c), 0) << static_cast<unsigned>(c);
    EXPECT_EQ(font.advance(font.glyph(c)), 1233) << static_cast<unsigned>(c);
  }
  EXPECT_EQ(font.glyph(U'\uFFFF'), 0);
  EXPECT_EQ(font.top(font.glyph(U'X')), 1493);
}

TEST(TrueTypeFont, TheSubsetHoldsTheGlyphsAndTheirPartsNumberedAnew) {
  MappedFile file(font_file);
  TrueTypeFont font(file.bytes());
  // é is built of e and an acute; X stands alone.
  std::uint16_t asked[] = {font.glyph(U'X'), font.glyph(U'é')};
  TrueTypeFont::Subset subset = font.subset(asked);
  ASSERT_EQ(subset.glyphs.size(), 5u);
  EXPECT_EQ(subset.glyphs.front(), 0);  // .notdef first
  EXPECT_TRUE(std::is_sorted(subset.glyphs.begin(), subset.glyphs.end()));
  EXPECT_NE(std::find(subset.glyphs.begin(), subset.glyphs.end(), font.glyph(U'e')), subset.glyphs.end());
  // A font of its own: its checksum adjustment makes the sum of its words the magic number.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < subset.font.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j)
      word = word << 8 | (i + j < subset.font.size() ? static_cast<unsigned char>(subset.font[i + j]) : 0u);
    sum += word;
  }
  EXPECT_EQ(sum, 0xB1B0AFBAu);
}

TEST(TrueTypeFont, WhatIsNotAWholeFontIs53) {
  MappedFile file(font_file);
  std::string_view whole = file.bytes();
  // Cut anywhere, the tables end before the directory says: nothing is read past the end.
  for (std::size_t length : {0ul, 4ul, 12ul, 100ul, 1000ul, 20000ul, whole.size() / 2, whole.size() - 5000}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(failure_code_of([&] { TrueTypeFont font(whole.substr(0, length)); }), failure_code::file_not_found);
  }
  EXPECT_EQ(failure_code_of([] { TrueTypeFont font("%!PS-AdobeFont-1.0: a Type 1 font"); }), failure_code::file_not_found);
}
