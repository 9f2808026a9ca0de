#ifndef DEVICES_PAGE_FONTS_H
#define DEVICES_PAGE_FONTS_H
// The faces that pages are drawn in: DejaVu Sans Mono in its four styles, each with a glyph
// for every code page 437 character, and what a PDF needs of them: glyph numbers, metrics in
// font units, and the TrueType program of the glyphs a document used.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The faces of a printer's type; an underline is a line of its own, not a face.
enum class TextStyle : std::uint8_t { regular, bold, italic, bold_italic };
inline constexpr int text_style_count = 4;

// The font file of each style, in the order of TextStyle.
inline constexpr std::array<const char*, text_style_count> page_font_files = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf",
};

// What a PDF says of a face, in its own units (units_per_em to the em).
struct FaceMetrics {
  int units_per_em = 0;
  int ascent = 0, descent = 0;          // above and below the baseline (descent negative)
  int capital_height = 0;               // the top of a capital X
  std::array<int, 4> box{};             // the bounding box of all glyphs: left, bottom, right, top
  double italic_angle = 0;              // degrees, counterclockwise from vertical
  int underline_top = 0;                // below the baseline when negative
  int underline_thickness = 0;
  bool fixed_pitch = false;
};

class PageFace {
 public:
  // Loads the face of a style. Raises 53 when its file cannot be read or is not that font,
  // 7 when memory runs out.
  explicit PageFace(TextStyle style);
  PageFace(PageFace&&) noexcept;
  PageFace& operator=(PageFace&&) noexcept;
  ~PageFace();

  // The glyph of a code page 437 byte (0 where the face has none).
  std::uint16_t glyph(std::uint8_t byte) const { return glyphs_[byte]; }
  // How far a glyph moves the pen, in font units.
  int advance(std::uint16_t glyph) const;
  const FaceMetrics& metrics() const { return metrics_; }
  // The face's PostScript name, as a PDF names the font.
  const std::string& postscript_name() const { return postscript_name_; }
  // The TrueType program of these glyphs (and those they are built from), glyph numbers
  // kept, with the tables a PDF reader needs. Raises 7 when memory runs out.
  std::string subset(std::span<const std::uint16_t> glyphs) const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::array<std::uint16_t, 256> glyphs_{};
  FaceMetrics metrics_;
  std::string postscript_name_;
};

// The file of the first style whose face cannot be read, or null when every one can.
const char* missing_page_font();

#endif
