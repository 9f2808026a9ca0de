#ifndef PRINTSYSTEM_PDF_DOCUMENT_H
#define PRINTSYSTEM_PDF_DOCUMENT_H
// A PDF document written as it is drawn: pages of runs of code page 437 characters in the
// faces of devices/page_fonts.h, each page handed to the writer's sink as soon as it ends,
// the fonts (each face once, as the subset of its glyphs that the pages used) at the finish.
// What the document holds between pages does not grow with their number.

#include <functional>
#include <memory>
#include <string_view>

#include "printsystem/page_fonts.h"

// A run of characters side by side on one baseline, each `advance_pt` after the one before.
// Positions are in points from the page's top left corner.
struct PdfRun {
  double x_pt = 0;         // the start of the first character
  double baseline_pt = 0;  // the baseline, down from the top edge
  double advance_pt = 0;   // a character's width: 7.2 at 10 to the inch
  double size_pt = 12;     // the type's height (its em)
  FaceStyle style = FaceStyle::regular;
  bool underline = false;  // a line under the whole run
  std::string_view text;   // code page 437 bytes, each one character; 0 to 31 are their symbols
};

class PdfDocument {
 public:
  // Takes the bytes of the document, in order; what it raises goes to the caller of the
  // writer's call that handed them over.
  using Sink = std::function<void(std::string_view bytes)>;

  // Loads the regular face of `faces`; the others are loaded when first drawn in. Raises 53
  // when a font file is missing or the regular face cannot be read, 7 when memory runs out.
  explicit PdfDocument(Sink sink, const FaceFiles& faces = page_font_files);
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;
  ~PdfDocument();

  // The height of a capital above the baseline, in points, at a type size.
  double capital_height_pt(double size_pt) const;

  // Starts a page of that size in points.
  void begin_page(double width_pt, double height_pt);
  // Draws a run on the page begun. Raises 53 when its face cannot be read, 7 when memory
  // runs out.
  void draw(const PdfRun& run);
  // Ends the page and hands it to the sink. Raises 7, or what the sink raises.
  void end_page();
  // Hands the rest of the document to the sink: its fonts and the table of its objects. A
  // document has one page at least. Raises 7, or what the sink raises.
  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

#endif
