#include "printsystem/pdf_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/page_model.h"
#include "pages/page_settings.h"
#include "tests/support/pdf_read_back.h"
#include "tests/support/temp_dir.h"

namespace {

// Where the text extractor puts the top of a line's box below the top of its cells: the
// baseline lies a capital's height below the cells' top (DejaVu Sans Mono's X: 1493/2048 em),
// and the box begins the font's ascent (0.928 em) above the baseline; at the font's size,
// which fills a cell's width (a character 0.6 em wide).
constexpr double box_above_cells_pt = cell_width_pt / 0.6 * (0.928 - 1493.0 / 2048);
constexpr double exactly = 0.001;

// The whole document of the sheets.
std::string pdf_of(const std::vector<Sheet>& sheets, const PageLayout& layout) {
  std::string pdf;
  draw_pdf(sheets, layout, [&](std::string_view bytes) { pdf += bytes; });
  return pdf;
}

std::vector<Sheet> sheets_of(std::string_view bytes, int lines_per_sheet) {
  PageModel model(lines_per_sheet);
  model.feed(bytes);
  return model.finish();
}

PageLayout letter_layout(double left_in, double top_in) {
  PageSettings settings;
  settings.left_in = left_in;
  settings.top_in = top_in;
  return lay_out_page(settings, 612, 792, 0);
}

const std::string mark_line = "\x18X" + std::string(78, ' ') + "X" + std::string(80, '\b');

}  // namespace

TEST(PdfPages, AlignmentMarksStandInColumnsOneAndEighty) {
  TempDir dir;
  for (double left_in : {0.0, 0.25, 0.4}) {
    SCOPED_TRACE(left_in);
    PageLayout layout = letter_layout(left_in, 0.75);
    PdfReadBack pdf = read_back_pdf(dir, pdf_of(sheets_of(mark_line, layout.lines_per_sheet), layout));
    EXPECT_EQ(pdf.warnings, "");
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].first, 612, 0.01);
    EXPECT_NEAR(pdf.pages[0].second, 792, 0.01);
    ASSERT_EQ(pdf.words.size(), 2u);
    EXPECT_EQ(pdf.words[0].text, "X");
    EXPECT_EQ(pdf.words[1].text, "X");
    EXPECT_NEAR(pdf.words[0].x_min, left_in * points_per_inch, exactly);
    EXPECT_NEAR(pdf.words[1].x_min, left_in * points_per_inch + cell_width_pt * (line_columns - 1), exactly);
    // Each X takes its cell, whatever the font's own width.
    EXPECT_NEAR(pdf.words[1].x_max, left_in * points_per_inch + cell_width_pt * line_columns, exactly);
    EXPECT_NEAR(pdf.words[0].y_min, 0.75 * points_per_inch - box_above_cells_pt, exactly);
    EXPECT_DOUBLE_EQ(pdf.words[0].y_min, pdf.words[1].y_min);
  }
}

TEST(PdfPages, ListingLinesComeACellApartOnEverySheet) {
  TempDir dir;
  PageLayout layout = letter_layout(0.5, 0.5);
  ASSERT_EQ(layout.lines_per_sheet, 10.5 * lines_per_inch);  // the lines of 10.5 inches
  auto per_sheet = static_cast<std::size_t>(layout.lines_per_sheet);
  std::string listing;
  for (int i = 1; i <= 100; ++i) listing += "LINE" + std::to_string(i) + "\r\n";
  PdfReadBack pdf = read_back_pdf(dir, pdf_of(sheets_of(listing, layout.lines_per_sheet), layout));
  EXPECT_EQ(pdf.warnings, "");
  ASSERT_EQ(pdf.pages.size(), 2u);
  ASSERT_EQ(pdf.words.size(), 100u);
  for (std::size_t i = 0; i < pdf.words.size(); ++i) {
    SCOPED_TRACE(pdf.words[i].text);
    EXPECT_EQ(pdf.words[i].text, "LINE" + std::to_string(i + 1));
    EXPECT_EQ(pdf.words[i].page, i < per_sheet ? 1 : 2);
    EXPECT_NEAR(pdf.words[i].x_min, 0.5 * points_per_inch, exactly);
    // The second sheet begins at the same place as the first.
    EXPECT_NEAR(pdf.words[i].y_min,
                0.5 * points_per_inch - box_above_cells_pt + cell_height_pt * static_cast<double>(i % per_sheet), exactly);
  }
}

TEST(PdfPages, CodePageCharactersExtractAsThemselvesEachInItsCell) {
  TempDir dir;
  PageLayout layout = letter_layout(1, 1);
  // é ä ┌ ─ ┐ ░ ß, then a blank, then a character struck over with an underscore.
  PdfReadBack pdf = read_back_pdf(dir, pdf_of(sheets_of("\x82\x84\xDA\xC4\xBF\xB0\xE1 A\b_", 66), layout));
  EXPECT_EQ(pdf.warnings, "");
  ASSERT_GE(pdf.words.size(), 2u);
  EXPECT_EQ(pdf.words[0].text, "éä┌─┐░ß");
  EXPECT_NEAR(pdf.words[0].x_min, points_per_inch, exactly);
  // Seven cells, whatever the font's own width.
  EXPECT_NEAR(pdf.words[0].x_max, points_per_inch + 7 * cell_width_pt, exactly);
  std::string rest;
  for (std::size_t i = 1; i < pdf.words.size(); ++i) rest += pdf.words[i].text;
  EXPECT_NE(rest.find('A'), std::string::npos);
  EXPECT_NE(rest.find('_'), std::string::npos);
  EXPECT_NEAR(pdf.words[1].x_min, points_per_inch + 8 * cell_width_pt, exactly);
}

TEST(PdfPages, TheFontIsEmbeddedOnceAsASubsetWithItsTextMap) {
  TempDir dir;
  PageLayout layout = letter_layout(1, 1);
  PdfReadBack pdf = read_back_pdf(dir, pdf_of(sheets_of("X\fY\r\n\xC9\xCD\xBB", 66), layout));
  EXPECT_EQ(pdf.warnings, "");
  EXPECT_EQ(pdf.pages.size(), 2u);
  // One font for all the pages: the header, its rule, and one line.
  std::size_t lines = 0;
  for (char c : pdf.fonts) lines += c == '\n';
  EXPECT_EQ(lines, 3u) << pdf.fonts;
  EXPECT_NE(pdf.fonts.find("+DejaVuSansMono "), std::string::npos) << pdf.fonts;
  EXPECT_NE(pdf.fonts.find(" yes yes yes "), std::string::npos) << pdf.fonts;  // embedded, a subset, a text map
}
