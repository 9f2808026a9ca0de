#include "printsystem/pdf_face_font.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "printsystem/pdf_syntax.h"

namespace {

// The PDF's glyph space: a thousand units to the em.
constexpr double pdf_units_per_em = 1000;
// A CMap lists at most a hundred codes in each block.
constexpr std::size_t map_block = 100;
// The character collection of fonts whose glyphs are their numbers.
constexpr std::string_view identity_system = "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
constexpr std::string_view unicode_system = "<< /Registry (Adobe) /Ordering (UCS) /Supplement 0 >>";
// How thick a face's stems are, for a reader that must stand another font in for it; ours
// is always embedded.
constexpr int regular_stem = 80, bold_stem = 120;
// The descriptor's flags: fixed pitch, symbolic (more than the standard Latin characters), italic.
constexpr int fixed_pitch_flag = 1, symbolic_flag = 4, italic_flag = 64;

// A face's number in the PDF's units of a thousand to the em, to the whole unit.
double pdf_units(const PageFace& face, int value) {
  return std::round(value * pdf_units_per_em / face.metrics().units_per_em);
}

// The tag a subset font's name begins with: six capitals from what it holds.
std::string subset_tag(const std::string& name, const std::vector<std::uint16_t>& glyphs) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&](unsigned byte) { hash = (hash ^ byte) * 16777619u; };
  for (char c : name) mix(static_cast<unsigned char>(c));
  for (std::uint16_t glyph : glyphs) {
    mix(glyph & 0xFF);
    mix(glyph >> 8);
  }
  std::string tag(6, 'A');
  for (char& c : tag) {
    c = static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

// The start of a CMap of one-byte codes, up to its mappings.
std::string cmap_start(const std::string& name, std::string_view system, int type) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo " + std::string(system) +
         " def\n/CMapName /" + name + " def\n/CMapType " + std::to_string(type) +
         " def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
}
constexpr std::string_view cmap_end = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

}  // namespace

double declared_width(const PageFace& face, std::uint8_t byte) {
  return pdf_units(face, face.advance(face.glyph(byte)));
}

double character_width(const PageFace& face) { return declared_width(face, 'X'); }

void write_face_font(PdfObjects& objects, std::uint32_t font, const PageFace& face, bool bold,
                     const std::array<bool, 256>& drawn) {
  const FontMetrics& m = face.metrics();
  std::uint32_t descendant = objects.new_object(), descriptor = objects.new_object(), program = objects.new_object(),
                glyph_map = objects.new_object(), encoding = objects.new_object(), text_map = objects.new_object();

  std::vector<std::uint8_t> bytes;  // those drawn
  std::vector<std::uint16_t> glyphs{0};
  for (int byte = 0; byte < 256; ++byte) {
    if (!drawn[static_cast<std::size_t>(byte)]) continue;
    bytes.push_back(static_cast<std::uint8_t>(byte));
    glyphs.push_back(face.glyph(static_cast<std::uint8_t>(byte)));
  }
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  std::string name = subset_tag(face.postscript_name(), glyphs) + '+' + face.postscript_name();

  // The font names each glyph by its number in the face (its CID); the subset numbers them anew.
  TrueTypeFont::Subset subset = face.subset(glyphs);
  std::string renumbered;
  for (std::uint16_t glyph = 0, n = 0; glyph <= glyphs.back(); ++glyph) {
    while (n < subset.glyphs.size() && subset.glyphs[n] < glyph) ++n;
    std::uint16_t now = n < subset.glyphs.size() && subset.glyphs[n] == glyph ? n : 0;
    renumbered += static_cast<char>(now >> 8);
    renumbered += static_cast<char>(now & 0xFF);
  }

  std::string body = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding ";
  append_pdf_reference(body, encoding);
  body += " /DescendantFonts [";
  append_pdf_reference(body, descendant);
  body += "] /ToUnicode ";
  append_pdf_reference(body, text_map);
  body += " >>";
  objects.write_object(font, body);

  double width = character_width(face);
  body = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name + " /CIDSystemInfo " +
         std::string(identity_system) + " /FontDescriptor ";
  append_pdf_reference(body, descriptor);
  body += " /CIDToGIDMap ";
  append_pdf_reference(body, glyph_map);
  body += " /DW ";
  append_pdf_number(body, width);
  // Glyphs of another width than the characters' are listed with their own.
  std::string others;
  for (std::uint16_t glyph : glyphs) {
    double w = pdf_units(face, face.advance(glyph));
    if (w == width) continue;
    append_pdf_integer(others, glyph);
    others += " [";
    append_pdf_number(others, w);
    others += "] ";
  }
  if (!others.empty()) body += " /W [" + others + "]";
  body += " >>";
  objects.write_object(descendant, body);

  int flags = (m.fixed_pitch ? fixed_pitch_flag : 0) | symbolic_flag | (m.italic_angle != 0 ? italic_flag : 0);
  body = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) + " /FontBBox [";
  for (int v : m.box) {
    append_pdf_number(body, pdf_units(face, v));
    body += ' ';
  }
  body += "] /ItalicAngle ";
  append_pdf_number(body, m.italic_angle);
  body += " /Ascent ";
  append_pdf_number(body, pdf_units(face, m.ascent));
  body += " /Descent ";
  append_pdf_number(body, pdf_units(face, m.descent));
  body += " /CapHeight ";
  append_pdf_number(body, pdf_units(face, face.capital_height()));
  body += " /StemV " + std::to_string(bold ? bold_stem : regular_stem) + " /FontFile2 ";
  append_pdf_reference(body, program);
  body += " >>";
  objects.write_object(descriptor, body);

  objects.write_stream(program, subset.font, " /Length1 " + std::to_string(subset.font.size()));
  objects.write_stream(glyph_map, renumbered);

  // From byte to glyph, and from byte to character.
  std::string cmap_name = "CP437-" + face.postscript_name();
  std::string to_glyph = cmap_start(cmap_name, identity_system, 1);
  std::string to_text = cmap_start("Adobe-Identity-UCS", unicode_system, 2);
  for (std::size_t i = 0; i < bytes.size(); i += map_block) {
    std::size_t n = std::min(map_block, bytes.size() - i);
    to_glyph += std::to_string(n) + " begincidchar\n";
    to_text += std::to_string(n) + " beginbfchar\n";
    for (std::size_t j = i; j < i + n; ++j) {
      to_glyph += '<';
      append_pdf_hex2(to_glyph, bytes[j]);
      to_glyph += "> ";
      append_pdf_integer(to_glyph, face.glyph(bytes[j]));
      to_glyph += '\n';
      to_text += '<';
      append_pdf_hex2(to_text, bytes[j]);
      to_text += "> <";
      append_pdf_hex4(to_text, static_cast<unsigned>(cp437_code_point(bytes[j])));  // all below U+FFFF
      to_text += ">\n";
    }
    to_glyph += "endcidchar\n";
    to_text += "endbfchar\n";
  }
  objects.write_stream(encoding, to_glyph + std::string(cmap_end),
                       " /Type /CMap /CMapName /" + cmap_name + " /CIDSystemInfo " + std::string(identity_system));
  objects.write_stream(text_map, to_text + std::string(cmap_end));
}
