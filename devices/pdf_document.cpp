#include "devices/pdf_document.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"

// The document's objects: 1 the catalog, 2 the root of the page tree, 3 the resources every
// page shares (the fonts); all three written at the finish, when the fonts are known. Then,
// section by section, a node of the page tree and its pages, each page its content stream
// and its page object. A section of many pages closes with its own table of objects and
// trailer, as an update of the document would, so that the offsets held never exceed one
// section's; the finish adds the fonts and the three first objects in a last update.

namespace {

constexpr std::uint32_t catalog_object = 1, page_tree_object = 2, resources_object = 3, first_free_object = 4;
constexpr std::size_t pages_per_section = 1024;
// The PDF's glyph space: a thousand units to the em.
constexpr double pdf_units_per_em = 1000;
// Content is compressed for speed rather than the last byte: text compresses well at any level.
constexpr int compression_level = 1;
// Numbers are written to this many decimals: far finer than 0.001 point. A run's scale
// multiplies a whole line's width, and is written finer still.
constexpr int decimals = 5, scale_decimals = 9;
// A CMap lists at most a hundred codes in each block.
constexpr std::size_t map_block = 100;
// The character collection of fonts whose glyphs are their numbers.
constexpr std::string_view identity_system = "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
// How thick a face's stems are, for a reader that must stand another font in for it; ours
// is always embedded.
constexpr int regular_stem = 80, bold_stem = 120;

[[noreturn]] void out_of_memory() { throw Failure{failure_code::out_of_memory}; }

void append_number(std::string& out, double value, int places = decimals) {
  char text[48];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
  if (error != std::errc()) {
    out += '0';
    return;
  }
  char* last = end;
  while (last[-1] == '0') --last;
  if (last[-1] == '.') --last;
  if (last - text == 2 && text[0] == '-' && text[1] == '0') {
    out += '0';  // no negative zero
    return;
  }
  out.append(text, last);
}

void append_integer(std::string& out, std::uint64_t value) {
  char text[24];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  out.append(text, end);
}

// Bytes as a literal string holds them: the delimiters and line ends escaped, as a reader
// would otherwise take them for the string's end or read CR as LF.
void append_literal(std::string& out, std::string_view bytes) {
  for (char b : bytes) {
    switch (b) {
      case '(': case ')': case '\\': out += '\\'; out += b; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += b;
    }
  }
}

void append_hex2(std::string& out, unsigned value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  out += digits[(value >> 4) & 15];
  out += digits[value & 15];
}

void append_hex4(std::string& out, unsigned value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  char text[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15], digits[value & 15]};
  out.append(text, 4);
}

// A face's number in the PDF's units of a thousand to the em.
double pdf_units(int value, int units_per_em) { return value * pdf_units_per_em / units_per_em; }

// The tag a subset font's name begins with: six capitals from what it holds.
std::string subset_tag(int style, const std::vector<std::uint16_t>& glyphs) {
  std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(style);
  for (std::uint16_t glyph : glyphs) {
    hash = (hash ^ (glyph & 0xFF)) * 16777619u;
    hash = (hash ^ (glyph >> 8)) * 16777619u;
  }
  std::string tag(6, 'A');
  for (char& c : tag) {
    c = static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

}  // namespace

struct PdfDocument::State {
  Sink sink;
  std::array<std::optional<PageFace>, text_style_count> faces;  // loaded when first drawn in
  std::array<std::array<bool, 256>, text_style_count> used{};  // the bytes drawn in each style
  // A character's width in the PDF's units, as the fonts declare it (whole numbers), and how
  // far each glyph's own is from it.
  std::array<double, text_style_count> width{};
  std::array<std::array<double, 256>, text_style_count> width_error{};

  std::string out;             // bytes not yet handed to the sink
  std::uint64_t written = 0;   // bytes handed to the sink
  std::uint32_t next_object = first_free_object;
  std::array<std::uint64_t, first_free_object> first_offsets{};  // of objects 1 to 3, once written
  // The section being written: its first object, the offsets of its objects from that one
  // on, its page tree node and its pages.
  std::uint32_t section_first = first_free_object;
  std::vector<std::uint64_t> section_offsets;
  std::uint32_t section_node = 0;
  std::vector<std::uint32_t> section_pages;
  std::vector<std::uint32_t> section_nodes;  // of the sections closed, for the page tree's root
  std::uint64_t previous_table = 0;          // where the last closed section's table begins
  bool first_section = true;
  std::uint64_t page_count = 0;

  bool in_page = false;
  double page_width = 0, page_height = 0;
  int page_font = -1;  // the style the page's text was last set in
  std::string content;
  std::string compressed;
  z_stream deflater{};
  bool deflater_ready = false;
  bool finished = false;

  ~State() {
    if (deflater_ready) deflateEnd(&deflater);
  }

  std::uint64_t offset() const { return written + out.size(); }

  const PageFace& face(std::size_t style) {
    if (!faces[style]) load_face(style);
    return *faces[style];
  }

  void load_face(std::size_t style) {
    const PageFace& loaded = faces[style].emplace(static_cast<TextStyle>(style));
    int units = loaded.metrics().units_per_em;
    // The width as the font declares it, a whole number as every reader takes it, so that
    // the scale of a run makes each character's step exactly the run's.
    width[style] = std::round(pdf_units(loaded.advance(loaded.glyph('X')), units));
    for (int byte = 0; byte < 256; ++byte)
      width_error[style][static_cast<std::size_t>(byte)] =
          std::round(pdf_units(loaded.advance(loaded.glyph(static_cast<std::uint8_t>(byte))), units)) - width[style];
  }

  // A new object of the section being written.
  std::uint32_t new_object() {
    section_offsets.push_back(0);
    return next_object++;
  }

  void begin_object(std::uint32_t number) {
    if (number < first_free_object)
      first_offsets[number] = offset();
    else
      section_offsets.at(number - section_first) = offset();
    append_integer(out, number);
    out += " 0 obj\n";
  }

  void flush() {
    if (out.empty()) return;
    sink(out);
    written += out.size();
    out.clear();
  }

  // Compresses `data` into `compressed`.
  void compress(std::string_view data) {
    if (!deflater_ready) {
      if (deflateInit(&deflater, compression_level) != Z_OK) out_of_memory();
      deflater_ready = true;
    } else if (deflateReset(&deflater) != Z_OK) {
      out_of_memory();
    }
    compressed.resize(deflateBound(&deflater, static_cast<uLong>(data.size())));
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    deflater.avail_in = static_cast<uInt>(data.size());
    deflater.next_out = reinterpret_cast<Bytef*>(compressed.data());
    deflater.avail_out = static_cast<uInt>(compressed.size());
    int status = deflate(&deflater, Z_FINISH);
    if (status != Z_STREAM_END) out_of_memory();  // the bound holds the whole output: nothing else fails
    compressed.resize(compressed.size() - deflater.avail_out);
  }

  // A stream object of the data, compressed; `entries` are further ones of its dictionary.
  void write_stream(std::uint32_t number, std::string_view data, std::string_view entries = {}) {
    compress(data);
    begin_object(number);
    out += "<< /Length ";
    append_integer(out, compressed.size());
    out += " /Filter /FlateDecode";
    out += entries;
    out += " >>\nstream\n";
    out += compressed;
    out += "\nendstream\nendobj\n";
  }

  void write_page() {
    if (section_pages.empty()) section_node = new_object();
    std::uint32_t contents = new_object(), page = new_object();
    write_stream(contents, content);
    begin_object(page);
    out += "<< /Type /Page /Parent ";
    append_integer(out, section_node);
    out += " 0 R /MediaBox [0 0 ";
    append_number(out, page_width);
    out += ' ';
    append_number(out, page_height);
    out += "] /Resources 3 0 R /Contents ";
    append_integer(out, contents);
    out += " 0 R >>\nendobj\n";
    section_pages.push_back(page);
    ++page_count;
  }

  // The page tree node of the section's pages.
  void write_section_node() {
    if (section_pages.empty()) return;
    begin_object(section_node);
    out += "<< /Type /Pages /Parent 2 0 R /Count ";
    append_integer(out, section_pages.size());
    out += " /Kids [";
    for (std::uint32_t page : section_pages) {
      append_integer(out, page);
      out += " 0 R ";
    }
    out += "] >>\nendobj\n";
    section_nodes.push_back(section_node);
    section_pages.clear();
  }

  static void append_entry(std::string& out, std::uint64_t offset_or_next, bool in_use, bool head = false) {
    char text[21];
    std::snprintf(text, sizeof text, "%010llu %05u %c\r\n", static_cast<unsigned long long>(offset_or_next),
                  head ? 65535u : 0u, in_use ? 'n' : 'f');
    out.append(text, 20);
  }

  // The table of the objects written since the last one, and its trailer. The first table
  // lists every number from 0, the three first objects free until the last table has them.
  void write_table(bool last) {
    std::uint64_t table = offset();
    out += "xref\n";
    if (first_section) {
      out += "0 ";
      append_integer(out, next_object);
      out += '\n';
      append_entry(out, last ? 0 : catalog_object, false, true);
      for (std::uint32_t n = catalog_object; n < first_free_object; ++n) {
        if (last)
          append_entry(out, first_offsets[n], true);
        else
          append_entry(out, n + 1 < first_free_object ? n + 1 : 0, false);
      }
    } else {
      if (last) {
        out += "1 3\n";
        for (std::uint32_t n = catalog_object; n < first_free_object; ++n) append_entry(out, first_offsets[n], true);
      }
      if (!section_offsets.empty()) out += std::to_string(section_first) + ' ' + std::to_string(section_offsets.size()) + '\n';
    }
    for (std::uint64_t at : section_offsets) append_entry(out, at, true);
    out += "trailer\n<< /Size ";
    append_integer(out, next_object);
    out += " /Root 1 0 R";
    if (!first_section) {
      out += " /Prev ";
      append_integer(out, previous_table);
    }
    out += " >>\nstartxref\n";
    append_integer(out, table);
    out += "\n%%EOF\n";
    previous_table = table;
    first_section = false;
    section_first = next_object;
    section_offsets.clear();
  }

  // A face's font: the code page's bytes are its codes, each the glyph of its character in
  // the face; the glyphs are the face's numbers (CIDs), each mapped to the subset's own.
  void write_font(int style, std::uint32_t font) {
    const PageFace& face = *faces[static_cast<std::size_t>(style)];
    const FontMetrics& m = face.metrics();
    std::uint32_t descendant = new_object(), descriptor = new_object(), program = new_object(),
                  glyph_map = new_object(), encoding = new_object(), map = new_object();

    std::vector<std::uint8_t> bytes;  // the bytes drawn in the face
    std::vector<std::uint16_t> glyphs{0};
    for (int byte = 0; byte < 256; ++byte) {
      if (!used[static_cast<std::size_t>(style)][static_cast<std::size_t>(byte)]) continue;
      bytes.push_back(static_cast<std::uint8_t>(byte));
      glyphs.push_back(face.glyph(static_cast<std::uint8_t>(byte)));
    }
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    std::string name = subset_tag(style, glyphs) + '+' + face.postscript_name();
    TrueTypeFont::Subset subset = face.subset(glyphs);
    std::string renumbered;
    for (std::uint16_t glyph = 0, n = 0; glyph <= glyphs.back(); ++glyph) {
      while (n < subset.glyphs.size() && subset.glyphs[n] < glyph) ++n;
      std::uint16_t now = n < subset.glyphs.size() && subset.glyphs[n] == glyph ? n : 0;
      renumbered += static_cast<char>(now >> 8);
      renumbered += static_cast<char>(now & 0xFF);
    }

    begin_object(font);
    out += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding ";
    append_integer(out, encoding);
    out += " 0 R /DescendantFonts [";
    append_integer(out, descendant);
    out += " 0 R] /ToUnicode ";
    append_integer(out, map);
    out += " 0 R >>\nendobj\n";

    begin_object(descendant);
    out += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name + " /CIDSystemInfo " +
           std::string(identity_system) + " /FontDescriptor ";
    append_integer(out, descriptor);
    out += " 0 R /CIDToGIDMap ";
    append_integer(out, glyph_map);
    out += " 0 R /DW ";
    append_number(out, width[static_cast<std::size_t>(style)]);
    // Glyphs of another width than the face's characters' are listed with their own.
    std::string odd;
    for (std::uint16_t glyph : glyphs) {
      double w = std::round(pdf_units(face.advance(glyph), m.units_per_em));
      if (w == width[static_cast<std::size_t>(style)]) continue;
      append_integer(odd, glyph);
      odd += " [";
      append_number(odd, w);
      odd += "] ";
    }
    if (!odd.empty()) out += " /W [" + odd + "]";
    out += " >>\nendobj\n";

    begin_object(descriptor);
    bool italic = m.italic_angle != 0;
    bool bold = style == static_cast<int>(TextStyle::bold) || style == static_cast<int>(TextStyle::bold_italic);
    // Flags: fixed pitch, symbolic (it has more than the standard Latin characters), italic.
    int flags = (m.fixed_pitch ? 1 : 0) | 4 | (italic ? 64 : 0);
    out += "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) + " /FontBBox [";
    for (int v : m.box) {
      append_number(out, std::round(pdf_units(v, m.units_per_em)));
      out += ' ';
    }
    out += "] /ItalicAngle ";
    append_number(out, m.italic_angle);
    out += " /Ascent ";
    append_number(out, std::round(pdf_units(m.ascent, m.units_per_em)));
    out += " /Descent ";
    append_number(out, std::round(pdf_units(m.descent, m.units_per_em)));
    out += " /CapHeight ";
    append_number(out, std::round(pdf_units(face.capital_height(), m.units_per_em)));
    out += " /StemV " + std::to_string(bold ? bold_stem : regular_stem) + " /FontFile2 ";
    append_integer(out, program);
    out += " 0 R >>\nendobj\n";

    write_stream(program, subset.font, " /Length1 " + std::to_string(subset.font.size()));
    write_stream(glyph_map, renumbered);

    // From byte to glyph, and from byte to character.
    std::string cmap_name = "CP437-" + face.postscript_name();
    std::string to_glyph = cmap_start(cmap_name, identity_system, 1);
    std::string to_text = cmap_start("Adobe-Identity-UCS", "<< /Registry (Adobe) /Ordering (UCS) /Supplement 0 >>", 2);
    for (std::size_t i = 0; i < bytes.size(); i += map_block) {
      std::size_t n = std::min(map_block, bytes.size() - i);
      to_glyph += std::to_string(n) + " begincidchar\n";
      to_text += std::to_string(n) + " beginbfchar\n";
      for (std::size_t j = i; j < i + n; ++j) {
        to_glyph += '<';
        append_hex2(to_glyph, bytes[j]);
        to_glyph += "> ";
        append_integer(to_glyph, face.glyph(bytes[j]));
        to_glyph += '\n';
        to_text += '<';
        append_hex2(to_text, bytes[j]);
        to_text += "> <";
        append_hex4(to_text, static_cast<unsigned>(cp437_code_point(bytes[j])));  // all below U+FFFF
        to_text += ">\n";
      }
      to_glyph += "endcidchar\n";
      to_text += "endbfchar\n";
    }
    write_stream(encoding, to_glyph + std::string(cmap_end),
                 " /Type /CMap /CMapName /" + cmap_name + " /CIDSystemInfo " + std::string(identity_system));
    write_stream(map, to_text + std::string(cmap_end));
  }

  // The start of a CMap of one-byte codes, up to its mappings.
  static std::string cmap_start(const std::string& name, std::string_view system, int type) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo " + std::string(system) +
           " def\n/CMapName /" + name + " def\n/CMapType " + std::to_string(type) +
           " def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  }
  static constexpr std::string_view cmap_end = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
};

PdfDocument::PdfDocument(Sink sink) try : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.sink = std::move(sink);
  // Every face is there to be read before a page is drawn; the regular one gives the metrics
  // of the pages, the others are loaded when a run first needs them.
  if (missing_page_font()) throw Failure{failure_code::file_not_found};
  s.face(static_cast<std::size_t>(TextStyle::regular));
  s.out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
} catch (const std::bad_alloc&) {
  out_of_memory();
}

PdfDocument::~PdfDocument() = default;

double PdfDocument::capital_height_pt(double size_pt) const {
  const PageFace& face = *state_->faces[static_cast<std::size_t>(TextStyle::regular)];
  return size_pt * face.capital_height() / face.metrics().units_per_em;
}

void PdfDocument::begin_page(double width_pt, double height_pt) {
  State& s = *state_;
  assert(!s.in_page && !s.finished);
  s.in_page = true;
  s.page_width = width_pt;
  s.page_height = height_pt;
  s.page_font = -1;
  s.content.clear();
}

void PdfDocument::draw(const TextRun& run) try {
  State& s = *state_;
  assert(s.in_page);
  if (run.text.empty()) return;
  auto style = static_cast<std::size_t>(run.style);
  const PageFace& face = s.face(style);  // loaded before anything is drawn in it
  std::string& c = s.content;
  double y = s.page_height - run.baseline_pt;
  c += "BT\n";
  if (s.page_font != static_cast<int>(style)) {
    c += "/F";
    append_integer(c, style);
    c += " 1 Tf\n";
    s.page_font = static_cast<int>(style);
  }
  // The face is scaled across so that each character takes exactly the run's advance.
  append_number(c, run.advance_pt * pdf_units_per_em / s.width[style], scale_decimals);
  c += " 0 0 ";
  append_number(c, run.size_pt);
  c += ' ';
  append_number(c, run.x_pt);
  c += ' ';
  append_number(c, y);
  c += " Tm\n";
  bool uniform = true;
  for (char ch : run.text) {
    auto byte = static_cast<std::uint8_t>(ch);
    s.used[style][byte] = true;
    if (s.width_error[style][byte] != 0) uniform = false;
  }
  // The font's codes are the code page's bytes.
  if (uniform) {
    c += '(';
    append_literal(c, run.text);
    c += ")Tj\n";
  } else {
    // A glyph of another width is followed by the step that brings the next to its place.
    c += "[(";
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      append_literal(c, run.text.substr(i, 1));
      if (double error = s.width_error[style][static_cast<std::uint8_t>(run.text[i])]; error != 0) {
        c += ')';
        append_number(c, error);
        c += '(';
      }
    }
    c += ")]TJ\n";
  }
  c += "ET\n";
  if (run.underline) {
    const FontMetrics& m = face.metrics();
    double top = y + run.size_pt * m.underline_top / m.units_per_em;
    double thickness = run.size_pt * m.underline_thickness / m.units_per_em;
    append_number(c, run.x_pt);
    c += ' ';
    append_number(c, top - thickness);
    c += ' ';
    append_number(c, run.advance_pt * static_cast<double>(run.text.size()));
    c += ' ';
    append_number(c, thickness);
    c += " re f\n";
  }
} catch (const std::bad_alloc&) {
  out_of_memory();
}

void PdfDocument::end_page() {
  State& s = *state_;
  assert(s.in_page);
  try {
    s.write_page();
    s.in_page = false;
    if (s.section_pages.size() == pages_per_section) {
      s.write_section_node();
      s.write_table(false);
    }
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
  s.flush();
}

void PdfDocument::finish() {
  State& s = *state_;
  assert(!s.in_page && !s.finished);
  try {
    s.write_section_node();
    std::string fonts;
    for (int style = 0; style < text_style_count; ++style) {
      const auto& used = s.used[static_cast<std::size_t>(style)];
      if (std::find(used.begin(), used.end(), true) == used.end()) continue;
      std::uint32_t font = s.new_object();
      s.write_font(style, font);
      fonts += "/F" + std::to_string(style) + ' ' + std::to_string(font) + " 0 R ";
    }
    s.begin_object(resources_object);
    s.out += "<< /Font << " + fonts + ">> >>\nendobj\n";
    s.begin_object(page_tree_object);
    s.out += "<< /Type /Pages /Count ";
    append_integer(s.out, s.page_count);
    s.out += " /Kids [";
    for (std::uint32_t node : s.section_nodes) {
      append_integer(s.out, node);
      s.out += " 0 R ";
    }
    s.out += "] >>\nendobj\n";
    s.begin_object(catalog_object);
    s.out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    s.write_table(true);
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
  s.flush();
  s.finished = true;
}
