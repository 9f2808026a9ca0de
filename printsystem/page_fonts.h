#ifndef PRINTSYSTEM_PAGE_FONTS_H
#define PRINTSYSTEM_PAGE_FONTS_H
// The faces that pages are drawn in: DejaVu Sans Mono in its four styles, each with a glyph
// for every code page 437 character, and what a PDF needs of them: glyph numbers, metrics in
// font units, and the TrueType program of the glyphs a document used.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "printsystem/mapped_file.h"
#include "printsystem/truetype_font.h"

// The faces of a printer's type; an underline is a line of its own, not a face.
enum class FaceStyle : std::uint8_t { regular, bold, italic, bold_italic };
inline constexpr int face_style_count = 4;

// A font file for each style, in the order of FaceStyle.
using FaceFiles = std::array<const char*, face_style_count>;
// The faces of the pages.
inline constexpr FaceFiles page_font_files = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf",
};

class PageFace {
 public:
  // Loads a face from its file. Raises 53 when the file cannot be read or is not a font with
  // a capital X, 7 when memory runs out.
  explicit PageFace(const char* file);

  // The glyph of a code page 437 byte (0 where the face has none).
  std::uint16_t glyph(std::uint8_t byte) const { return glyphs_[byte]; }
  // How far a glyph moves the pen, in font units.
  int advance(std::uint16_t glyph) const { return font_.advance(glyph); }
  const FontMetrics& metrics() const { return font_.metrics(); }
  // The top of a capital X above the baseline, in font units.
  int capital_height() const { return capital_height_; }
  // The face's PostScript name, as a PDF names the font: no blank or delimiter in it.
  const std::string& postscript_name() const { return postscript_name_; }
  // The TrueType program of these glyphs, numbered anew. Raises 7 when memory runs out.
  TrueTypeFont::Subset subset(std::span<const std::uint16_t> glyphs) const;

 private:
  MappedFile file_;
  TrueTypeFont font_;
  std::array<std::uint16_t, 256> glyphs_{};
  int capital_height_ = 0;
  std::string postscript_name_;
};

// The first of the files that cannot be read, or null when every one can.
const char* missing_page_font(const FaceFiles& files = page_font_files);

#endif
