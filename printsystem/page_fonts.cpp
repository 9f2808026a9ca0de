/*
 * Builds a face from a mapped font file: a table from code page bytes to glyphs, the capital
 * height and a name fit for a PDF. Failures leave as Failure codes, with bad_alloc translated on
 * the way out.
 */
#include "printsystem/page_fonts.h"

#include <new>
#include <string_view>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace {

[[noreturn]] void out_of_memory() { throw Failure{failure_code::out_of_memory}; }

// A font file; whatever keeps it from being read, the font is missing.
MappedFile font_file(const char* file) {
  try {
    return MappedFile(file);
  } catch (const Failure& f) {
    if (f.code == failure_code::out_of_memory) throw;
    throw Failure{failure_code::file_not_found};
  }
}

}  // namespace

// The function try block also covers the initialisers. The font reads the mapped bytes, so the
// file has to be mapped first.
PageFace::PageFace(const char* file) try : file_(font_file(file)), font_(file_.bytes()) {
  for (int byte = 0; byte < 256; ++byte)
    glyphs_[static_cast<std::size_t>(byte)] = font_.glyph(cp437_code_point(static_cast<std::uint8_t>(byte)));
  if (glyphs_['X'] == 0) throw Failure{failure_code::file_not_found};  // not a font of the pages' characters
  capital_height_ = font_.top(glyphs_['X']);
  postscript_name_ = font_.postscript_name();
  // For example, "A B/C" becomes "A-B-C".
  for (char& c : postscript_name_)
    if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos) c = '-';
  if (postscript_name_.empty()) postscript_name_ = "DejaVuSansMono";
} catch (const std::bad_alloc&) {
  out_of_memory();
}

TrueTypeFont::Subset PageFace::subset(std::span<const std::uint16_t> glyphs) const try {
  return font_.subset(glyphs);
} catch (const std::bad_alloc&) {
  out_of_memory();
}

const char* missing_page_font(const FaceFiles& files) {
  // Tests read permission only; a damaged font shows up when it is loaded.
  for (const char* file : files)
    if (::access(file, R_OK) != 0) return file;
  return nullptr;
}
