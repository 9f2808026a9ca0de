/*
 * Reads a TrueType font from memory and builds a smaller one that holds only chosen glyphs. The
 * constructor walks the table directory, checks the sizes and offsets that later code leans on,
 * and keeps the tables' places and the font's metrics. The lookups then read the font's bytes
 * afresh through Bytes, which raises a failure for a read outside its table. The subset follows
 * composite glyphs to their components, renumbers what it keeps, writes new glyf, loca and hmtx
 * tables, and copies the others with a few fields changed.
 */
#include "printsystem/truetype_font.h"

#include <algorithm>

#include "platform/failure.h"

// The tables as the OpenType specification lays them out; every number is big-endian.

namespace {

// A malformed font raises the same failure code as a missing file. Being noreturn, it can end
// table() without a return value.
[[noreturn]] void not_a_font() { throw Failure{failure_code::file_not_found}; }

// Packs four characters with the first in the highest byte, as u32 reads a tag from the file:
// "true" gives 0x74727565. The tag must have at least four characters.
std::uint32_t tag_of(std::string_view tag) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3]));
}

// Numbers read from a stretch of the file; a read past its end means the file is no font.
struct Bytes {
  std::string_view data;

  std::uint32_t unsigned_at(std::size_t at, std::size_t size) const {
    // Tested in two steps so that at + size cannot wrap: with 12 bytes, 4 bytes at 10 fail because
    // only 2 remain.
    if (at > data.size() || size > data.size() - at) not_a_font();
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
  }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(unsigned_at(at, 2)); }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const { return unsigned_at(at, 4); }
  std::string_view part(std::size_t at, std::size_t size) const {
    if (at > data.size() || size > data.size() - at) not_a_font();
    return data.substr(at, size);
  }
};

// Writes the low 16 bits and drops the rest, so a negative number cast to unsigned keeps its two's
// complement form.
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value >> 8 & 0xFF);
  out += static_cast<char>(value & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}

// The sum of a table's 32-bit words, its last one padded with zeros.
std::uint32_t checksum(std::string_view table) {
  // The sum wraps at 32 bits, as the format wants. The bytes 00 00 00 01 80 give 0x00000001 +
  // 0x80000000 = 0x80000001.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < table.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j)
      word = word << 8 | (i + j < table.size() ? static_cast<unsigned char>(table[i + j]) : 0u);
    sum += word;
  }
  return sum;
}

// The flags of a component of a composite glyph.
constexpr std::uint16_t arguments_are_words = 0x0001, has_scale = 0x0008, more_components = 0x0020,
                        has_x_and_y_scale = 0x0040, has_two_by_two = 0x0080;

// The hinting tables, which a subset holds as they are where the font has them.
constexpr std::string_view hinting_tables[] = {"cvt ", "fpgm", "prep"};

// Overwrites in place and never lengthens the table; a copied table too short for the field counts
// as malformed.
void set16(std::string& table, std::size_t at, std::uint32_t value) {
  if (table.size() < at + 2) not_a_font();
  table[at] = static_cast<char>(value >> 8 & 0xFF);
  table[at + 1] = static_cast<char>(value & 0xFF);
}

}  // namespace

TrueTypeFont::TrueTypeFont(std::string_view bytes) : bytes_(bytes) {
  Bytes file{bytes_};
  std::uint32_t version = file.u32(0);
  if (version != 0x00010000 && version != tag_of("true")) not_a_font();
  std::uint16_t count = file.u16(4);
  for (std::uint16_t i = 0; i < count; ++i) {
    // A 12-byte header comes before records of 16 bytes (tag, checksum, offset, length), so the
    // third record starts at 44. The checksum is not compared.
    std::size_t record = 12 + 16u * i;
    Table t{file.u32(record + 8), file.u32(record + 12)};
    // The lookups later cut tables out by offset and length without a test of their own, relying
    // on this one.
    file.part(t.offset, t.length);  // the whole table lies in the file
    tables_.emplace_back(file.u32(record), t);
  }

  Bytes head{file.part(table("head").offset, table("head").length)};
  metrics_.units_per_em = head.u16(18);
  if (metrics_.units_per_em == 0) not_a_font();
  for (std::size_t i = 0; i < 4; ++i) metrics_.box[i] = head.i16(36 + 2 * i);
  // Zero means loca holds 16-bit offsets counted in units of two bytes; otherwise they are 32-bit
  // byte offsets.
  long_offsets_ = head.i16(50) != 0;

  Bytes hhea{file.part(table("hhea").offset, table("hhea").length)};
  metrics_.ascent = hhea.i16(4);
  metrics_.descent = hhea.i16(6);
  long_metrics_ = hhea.u16(34);
  glyph_count_ = Bytes{file.part(table("maxp").offset, table("maxp").length)}.u16(4);
  // advance() falls back on the last long entry, so there must be at least one.
  if (long_metrics_ == 0 || long_metrics_ > glyph_count_) not_a_font();

  hmtx_ = table("hmtx");
  if (hmtx_.length < 4u * static_cast<std::uint32_t>(long_metrics_)) not_a_font();
  loca_ = table("loca");
  // One offset more than there are glyphs, since a glyph ends where the next begins: 3 glyphs need
  // 8 bytes in the short form, 16 in the long.
  if (loca_.length < (long_offsets_ ? 4u : 2u) * (static_cast<std::uint32_t>(glyph_count_) + 1)) not_a_font();
  glyf_ = table("glyf");

  Bytes post{file.part(table("post").offset, table("post").length)};
  // A signed 16.16 fixed-point number: 0xFFF40000 is -12.0 degrees.
  metrics_.italic_angle = static_cast<std::int32_t>(post.u32(4)) / 65536.0;
  metrics_.underline_top = post.i16(8);
  metrics_.underline_thickness = post.i16(10);
  metrics_.fixed_pitch = post.u32(12) != 0;

  // The map of the basic plane's characters (Windows' or the Unicode platform's, format 4),
  // which every character of the code page lies in.
  cmap_ = table("cmap");
  Bytes cmap{file.part(cmap_.offset, cmap_.length)};
  // Zero stands for no subtable found yet, so the first fitting record ends the search.
  for (std::uint16_t i = 0, n = cmap.u16(2); i < n && cmap_subtable_ == 0; ++i) {
    std::uint16_t platform = cmap.u16(4 + 8u * i), encoding = cmap.u16(6 + 8u * i);
    std::uint32_t offset = cmap.u32(8 + 8u * i);
    if ((platform == 0 || (platform == 3 && encoding == 1)) && cmap.u16(offset) == 4) cmap_subtable_ = offset;
  }
  if (cmap_subtable_ == 0) not_a_font();

  // The PostScript name, as Windows' names hold it: UTF-16, of which it uses ASCII alone.
  if (Table name = table("name"); name.length > 0) {
    Bytes names{file.part(name.offset, name.length)};
    std::uint16_t strings = names.u16(4);
    for (std::uint16_t i = 0, n = names.u16(2); i < n; ++i) {
      std::size_t record = 6 + 12u * i;
      if (names.u16(record) != 3 || names.u16(record + 6) != 6) continue;
      std::string_view text = names.part(strings + names.u16(record + 10), names.u16(record + 8));
      // Takes the low byte of each big-endian pair: 00 41 gives "A".
      for (std::size_t j = 1; j < text.size(); j += 2) postscript_name_ += text[j];
      break;
    }
  }
}

TrueTypeFont::Table TrueTypeFont::table(std::string_view tag) const {
  std::uint32_t wanted = tag_of(tag);
  for (const auto& [t, found] : tables_)
    if (t == wanted) return found;
  // An empty Table, of length zero, tells the caller that an optional table is absent; any other
  // missing table is a failure, so callers need not test for it.
  if (tag == "cvt " || tag == "fpgm" || tag == "prep" || tag == "name") return {};  // tables a font may lack
  not_a_font();
}

// Gives 0, the .notdef glyph, for a character the font does not map.
std::uint16_t TrueTypeFont::glyph(char32_t character) const {
  Bytes map{bytes_.substr(cmap_.offset, cmap_.length)};
  std::size_t at = cmap_subtable_;
  if (character > 0xFFFF) return 0;
  // The segments' last characters rise: the first segment that ends at the character or
  // after it is the only one that may hold it.
  std::size_t segments = map.u16(at + 6) / 2u;
  // Four parallel arrays of two-byte entries, with two bytes of padding after the first. With 3
  // segments they start at 14, 22, 28 and 34 from the subtable.
  std::size_t ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
              ranges = deltas + 2 * segments;
  std::size_t low = 0, high = segments;
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    // With ends 0x5A, 0x7A and 0xFFFF, the character 0x61 first moves high to 1, then low to 1:
    // the second segment.
    if (map.u16(ends + 2 * middle) < character) low = middle + 1;
    else high = middle;
  }
  if (low == segments) return 0;
  std::uint16_t first = map.u16(starts + 2 * low);
  if (character < first) return 0;
  std::uint16_t delta = map.u16(deltas + 2 * low), range = map.u16(ranges + 2 * low);
  std::uint32_t glyph = character;
  if (range != 0) {
    // The range offset counts from its own entry's position, not from the table's start. A zero
    // found there means no glyph and must return before the delta would turn it into another
    // number.
    glyph = map.u16(ranges + 2 * low + range + 2 * (character - first));
    if (glyph == 0) return 0;
  }
  // The delta works modulo 65536, which lets it subtract: 0x41 + 0xFFE3 leaves 0x24.
  glyph = (glyph + delta) & 0xFFFF;
  return glyph < static_cast<std::uint32_t>(glyph_count_) ? static_cast<std::uint16_t>(glyph) : 0;
}

int TrueTypeFont::advance(std::uint16_t glyph) const {
  Bytes hmtx{bytes_.substr(hmtx_.offset, hmtx_.length)};
  // Glyphs beyond the long entries share the last one's advance, as in a fixed-pitch font with a
  // single entry.
  int entry = std::min<int>(glyph, long_metrics_ - 1);
  return hmtx.u16(4u * static_cast<std::size_t>(entry));
}

// Empty for a glyph without an outline, such as a space, and for a number past the last glyph.
std::string_view TrueTypeFont::glyph_data(std::uint16_t glyph) const {
  if (glyph >= glyph_count_) return {};
  Bytes loca{bytes_.substr(loca_.offset, loca_.length)};
  std::uint32_t start = long_offsets_ ? loca.u32(4u * glyph) : 2u * loca.u16(2u * glyph);
  std::uint32_t end = long_offsets_ ? loca.u32(4u * glyph + 4) : 2u * loca.u16(2u * glyph + 2);
  // Without this test the subtraction below would wrap to a huge size.
  if (end < start) not_a_font();
  return Bytes{bytes_.substr(glyf_.offset, glyf_.length)}.part(start, end - start);
}

int TrueTypeFont::top(std::uint16_t glyph) const {
  std::string_view data = glyph_data(glyph);
  return data.empty() ? 0 : Bytes{data}.i16(8);
}

int TrueTypeFont::left_side_bearing(std::uint16_t glyph) const {
  Bytes hmtx{bytes_.substr(hmtx_.offset, hmtx_.length)};
  if (glyph < long_metrics_) return hmtx.i16(4u * glyph + 2);
  // After the four-byte entries come bare two-byte bearings: with 2 long entries, glyph 5 is read
  // at 8 + 6 = 14.
  return hmtx.i16(4u * static_cast<std::size_t>(long_metrics_) + 2u * (glyph - static_cast<std::size_t>(long_metrics_)));
}

// New numbers follow the order of the old ones, not that of the request; subset.glyphs gives the
// old number for each new one. Repeated or out-of-range requests are dropped.
TrueTypeFont::Subset TrueTypeFont::subset(std::span<const std::uint16_t> glyphs) const {
  // The glyphs kept: .notdef, those asked for, and the components of each composite one.
  std::vector<bool> kept(static_cast<std::size_t>(glyph_count_), false);
  std::vector<std::uint16_t> pending(glyphs.begin(), glyphs.end());
  // Being the lowest number, .notdef stays glyph 0 in the subset.
  pending.push_back(0);
  while (!pending.empty()) {
    std::uint16_t glyph = pending.back();
    pending.pop_back();
    // The kept test also ends the walk when components refer back to one another.
    if (glyph >= glyph_count_ || kept[glyph]) continue;
    kept[glyph] = true;
    std::string_view data = glyph_data(glyph);
    // A negative contour count marks a composite glyph, whose component records follow the 10-byte
    // header.
    if (data.empty() || Bytes{data}.i16(0) >= 0) continue;
    Bytes composite{data};
    for (std::size_t at = 10;;) {
      std::uint16_t flags = composite.u16(at);
      pending.push_back(composite.u16(at + 2));
      // A record is flags and glyph number, then arguments, then an optional transform: word
      // arguments with one scale take 4 + 4 + 2 = 10 bytes. The renumbering loop below steps the
      // same way, so both must change together.
      at += 4 + ((flags & arguments_are_words) ? 4 : 2);
      if (flags & has_scale) at += 2;
      else if (flags & has_x_and_y_scale) at += 4;
      else if (flags & has_two_by_two) at += 8;
      if (!(flags & more_components)) break;
    }
  }
  Subset subset;
  std::vector<std::uint16_t> renumbered(static_cast<std::size_t>(glyph_count_), 0);
  for (int glyph = 0; glyph < glyph_count_; ++glyph) {
    if (!kept[static_cast<std::size_t>(glyph)]) continue;
    renumbered[static_cast<std::size_t>(glyph)] = static_cast<std::uint16_t>(subset.glyphs.size());
    subset.glyphs.push_back(static_cast<std::uint16_t>(glyph));
  }
  auto count = static_cast<std::uint16_t>(subset.glyphs.size());

  // The outlines, each on a four-byte boundary, a composite one naming its components by
  // their new numbers; their offsets; their metrics, each glyph with its own advance.
  std::string glyf, loca, hmtx;
  for (std::uint16_t glyph : subset.glyphs) {
    put32(loca, static_cast<std::uint32_t>(glyf.size()));
    put16(hmtx, static_cast<std::uint32_t>(advance(glyph)));
    put16(hmtx, static_cast<std::uint16_t>(left_side_bearing(glyph)));
    std::string_view data = glyph_data(glyph);
    std::size_t start = glyf.size();
    glyf += data;
    if (!data.empty() && Bytes{data}.i16(0) < 0) {
      for (std::size_t at = start + 10;;) {
        Bytes outline{glyf};
        std::uint16_t flags = outline.u16(at);
        // Only the number changes, in the copy, so the outline keeps its length and the source
        // font stays untouched.
        set16(glyf, at + 2, renumbered[outline.u16(at + 2)]);
        at += 4 + ((flags & arguments_are_words) ? 4 : 2);
        if (flags & has_scale) at += 2;
        else if (flags & has_x_and_y_scale) at += 4;
        else if (flags & has_two_by_two) at += 8;
        if (!(flags & more_components)) break;
      }
    }
    glyf.resize((glyf.size() + 3) & ~std::size_t{3}, '\0');
  }
  // The closing offset, which gives the last glyph its end.
  put32(loca, static_cast<std::uint32_t>(glyf.size()));

  auto copy = [&](std::string_view tag) {
    Table t = table(tag);
    return std::string(bytes_.substr(t.offset, t.length));
  };
  std::string head = copy("head"), hhea = copy("hhea"), maxp = copy("maxp");
  if (head.size() < 54) not_a_font();
  head.replace(8, 4, 4, '\0');  // the whole font's checksum, set below
  // Needed whatever form the source used, because loca was written with put32 above.
  set16(head, 50, 1);            // offsets of four bytes
  set16(hhea, 34, count);        // every glyph's advance its own
  set16(maxp, 4, count);
  // No cmap, name or post goes in: the subset's glyphs are reached by number, not by character.
  std::vector<std::pair<std::string_view, std::string>> tables;
  tables.emplace_back("head", std::move(head));
  tables.emplace_back("hhea", std::move(hhea));
  tables.emplace_back("maxp", std::move(maxp));
  tables.emplace_back("hmtx", std::move(hmtx));
  tables.emplace_back("loca", std::move(loca));
  tables.emplace_back("glyf", std::move(glyf));
  for (std::string_view tag : hinting_tables)
    if (table(tag).length > 0) tables.emplace_back(tag, copy(tag));
  // The directory must be in tag order, as readers may search it by halves. The tags differ, so
  // the contents never decide.
  std::sort(tables.begin(), tables.end());

  // The table directory, then the tables, each padded to four bytes.
  std::string& font = subset.font;
  auto tables_count = static_cast<std::uint16_t>(tables.size());
  std::uint16_t power = 1, log2 = 0;
  while (power * 2 <= tables_count) power *= 2, ++log2;
  // The header's search fields come from the largest power of two within the count: 9 tables give
  // 8 and 3, written as 128, 3 and 16.
  put32(font, 0x00010000);
  put16(font, tables_count);
  put16(font, power * 16u);
  put16(font, log2);
  put16(font, tables_count * 16u - power * 16u);
  std::size_t offset = 12 + 16u * tables_count;
  for (const auto& [tag, data] : tables) {
    put32(font, tag_of(tag));
    // The head table is summed while its checksum field is still zero, as the format requires.
    put32(font, checksum(data));
    put32(font, static_cast<std::uint32_t>(offset));
    put32(font, static_cast<std::uint32_t>(data.size()));
    // The offsets are worked out ahead, so this rounding must match the padding in the loop below;
    // the recorded length stays unpadded.
    offset += (data.size() + 3) & ~std::size_t{3};
  }
  std::size_t head_at = 0;
  for (const auto& [tag, data] : tables) {
    if (tag == "head") head_at = font.size();
    font += data;
    font.resize((font.size() + 3) & ~std::size_t{3}, '\0');
  }
  // Taken over the finished file with the field at zero; once written there, all the font's words
  // sum to this constant. The field lies on a four-byte boundary, so it counts as one whole word.
  std::uint32_t adjustment = 0xB1B0AFBAu - checksum(font);
  set16(font, head_at + 8, adjustment >> 16);
  set16(font, head_at + 10, adjustment & 0xFFFF);
  return subset;
}
