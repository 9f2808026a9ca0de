#ifndef PRINTSYSTEM_PDF_PAGES_H
#define PRINTSYSTEM_PDF_PAGES_H
// The sheets of a job as the pages of one PDF document: every character in its own cell,
// at left + cell_width_pt × (column − 1) and top + cell_height_pt × (line − 1) from the
// sheet's top left corner, in a monospaced font that has every code page 437 character,
// embedded.

#include <string>
#include <vector>

#include "pages/page_model.h"
#include "pages/page_settings.h"

// The font the pages are drawn in.
constexpr const char* page_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Raises 53 when the font is not there to be read.
void require_page_font();
// The document of the sheets, one page each on the paper of the layout. Raises 53 when the
// font cannot be read, 7 when memory runs out.
std::string draw_pdf(const std::vector<Sheet>& sheets, const PageLayout& layout);

#endif
