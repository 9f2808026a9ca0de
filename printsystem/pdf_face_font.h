#ifndef PRINTSYSTEM_PDF_FACE_FONT_H
#define PRINTSYSTEM_PDF_FACE_FONT_H
// A face of the pages as a font of a PDF: its codes are the code page's bytes, each the
// glyph of its character in the face, and its program the subset of the glyphs drawn.

#include <array>
#include <cstdint>

#include "printsystem/page_fonts.h"
#include "printsystem/pdf_objects.h"

// The width of a character of the face as its font declares it: thousandths of the em, a
// whole number, as every reader takes it.
double declared_width(const PageFace& face, std::uint8_t byte);
// The width that the font declares for all its characters but those of another width: that of X.
double character_width(const PageFace& face);

// Writes the font of a face as object `font` and those it refers to, for the bytes drawn in
// it. Raises 7 when memory runs out.
void write_face_font(PdfObjects& objects, std::uint32_t font, const PageFace& face, bool bold,
                     const std::array<bool, 256>& drawn);

#endif
