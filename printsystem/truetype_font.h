#ifndef PRINTSYSTEM_TRUETYPE_FONT_H
#define PRINTSYSTEM_TRUETYPE_FONT_H
// A TrueType font file as its tables hold it: the glyph of a character, the metrics a PDF
// states of a font, and the program of a subset of its glyphs to embed.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a PDF says of a font, in its own units (units_per_em to the em).
struct FontMetrics {
  int units_per_em = 0;
  int ascent = 0, descent = 0;  // above and below the baseline (descent negative)
  std::array<int, 4> box{};     // the bounding box of all glyphs: left, bottom, right, top
  double italic_angle = 0;      // degrees, counterclockwise from vertical
  int underline_top = 0;        // below the baseline when negative
  int underline_thickness = 0;
  bool fixed_pitch = false;
};

class TrueTypeFont {
 public:
  // Reads the tables of a font file's bytes, which must outlive it. Raises 53 when they are
  // not a TrueType font (a table missing or cut short).
  explicit TrueTypeFont(std::string_view bytes);

  // The glyph of a Unicode character of the basic plane, 0 where the font has none.
  std::uint16_t glyph(char32_t character) const;
  // How far a glyph moves the pen, in font units.
  int advance(std::uint16_t glyph) const;
  // The top of a glyph's outline above the baseline, in font units; 0 for an empty glyph.
  int top(std::uint16_t glyph) const;
  const FontMetrics& metrics() const { return metrics_; }
  // The font's PostScript name, empty where it has none.
  const std::string& postscript_name() const { return postscript_name_; }
  // A font of these glyphs, .notdef and those they are built of, numbered anew from 0 in the
  // order of their numbers here, with the tables a PDF reader draws from: head, hhea, maxp,
  // loca, glyf, hmtx, and the hinting tables where there are any.
  struct Subset {
    std::string font;
    std::vector<std::uint16_t> glyphs;  // glyphs[n] is the glyph here that the subset numbers n
  };
  Subset subset(std::span<const std::uint16_t> glyphs) const;

 private:
  struct Table {
    std::uint32_t offset = 0, length = 0;
  };
  Table table(std::string_view tag) const;
  std::string_view glyph_data(std::uint16_t glyph) const;
  int left_side_bearing(std::uint16_t glyph) const;

  std::string_view bytes_;
  std::vector<std::pair<std::uint32_t, Table>> tables_;  // by tag, as the file lists them
  int glyph_count_ = 0;
  int long_metrics_ = 0;  // glyphs with an advance of their own in hmtx; the rest take the last
  bool long_offsets_ = false;
  Table cmap_{}, glyf_{}, loca_{}, hmtx_{};
  std::uint32_t cmap_subtable_ = 0;  // the offset in cmap of the map of the basic plane
  FontMetrics metrics_;
  std::string postscript_name_;
};

#endif
