#ifndef TESTS_SUPPORT_PDF_READ_BACK_H
#define TESTS_SUPPORT_PDF_READ_BACK_H
// A PDF read back as the tests read it: with poppler's text extractor, font lister and
// renderer, and qpdf's check of its structure; whatever a tool says on standard error is kept.

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

// A word as the text extractor finds it, in points from its page's top left corner.
struct PdfWord {
  int page;  // from 1
  double x_min, y_min, x_max, y_max;
  std::string text;
};

struct PdfReadBack {
  std::vector<std::pair<double, double>> pages;  // the width and height of each
  std::vector<PdfWord> words;
  std::string text;      // the text in the order it is drawn, lines ended by LF, pages by FF
  std::string fonts;     // the table of fonts
  std::string warnings;  // what the tools wrote on standard error; empty for a sound file
};

// Writes the PDF into the folder as `name` and reads it back.
PdfReadBack read_back_pdf(const TempDir& dir, const std::string& pdf, const std::string& name = "read.pdf");

// A page rendered in grey, a byte a pixel (0 black), rows from the top.
struct PdfPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Renders the first page of the PDF at `dpi` dots to the inch.
PdfPicture render_pdf(const TempDir& dir, const std::string& pdf, int dpi);

#endif
