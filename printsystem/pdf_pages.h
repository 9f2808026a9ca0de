#ifndef PRINTSYSTEM_PDF_PAGES_H
#define PRINTSYSTEM_PDF_PAGES_H
// The sheets of a job as the pages of one PDF document: every character in its own cell,
// at left + cell_width_pt × (column − 1) and top + cell_height_pt × (line − 1) from the
// sheet's top left corner, in a monospaced font that has every code page 437 character,
// embedded. Each sheet is drawn and handed on as it comes.

#include <vector>

#include "pages/page_model.h"
#include "pages/page_settings.h"
#include "printsystem/pdf_document.h"

// Raises 53 when a face of the pages' font is not there to be read.
void require_page_font();

class SheetPages {
 public:
  // A document of pages on the paper of the layout, handed to `sink` as they are drawn.
  // Raises 53 when the font cannot be read, 7 when memory runs out.
  SheetPages(const PageLayout& layout, PdfDocument::Sink sink);
  // Draws a sheet as the next page and hands it on. Raises 7, or what the sink raises.
  void draw(const Sheet& sheet);
  // Ends the document. Raises 7, or what the sink raises.
  void finish();

 private:
  PageLayout layout_;
  PdfDocument document_;
  double capital_height_pt_;
};

// The document of the sheets, one page each, as SheetPages draws them.
void draw_pdf(const std::vector<Sheet>& sheets, const PageLayout& layout, const PdfDocument::Sink& sink);

#endif
