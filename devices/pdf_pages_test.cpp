#include "devices/pdf_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "devices/page_model.h"
#include "devices/page_settings.h"
#include "tests/support/temp_dir.h"

namespace {

// A word as the PDF text extractor finds it, in points from the page's top left corner.
struct Word {
  int page;
  double x_min, y_min, x_max, y_max;
  std::string text;
};

struct Extracted {
  std::vector<std::pair<double, double>> pages;  // width and height of each
  std::vector<Word> words;
};

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The words of the document and where they lie, as `pdftotext -bbox` reads them.
Extracted extract(const TempDir& dir, const std::string& pdf) {
  dir.write("pages.pdf", pdf);
  std::string xml = run("pdftotext -bbox '" + dir.path() + "/pages.pdf' - 2>/dev/null");
  Extracted out;
  std::regex item(R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      out.pages.emplace_back(std::stod(m[1]), std::stod(m[2]));
      continue;
    }
    out.words.push_back({static_cast<int>(out.pages.size()), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]),
                         std::stod(m[6]), m[7]});
  }
  return out;
}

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
    Extracted pdf = extract(dir, pdf_of(sheets_of(mark_line, layout.lines_per_sheet), layout));
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].first, 612, 0.01);
    EXPECT_NEAR(pdf.pages[0].second, 792, 0.01);
    ASSERT_EQ(pdf.words.size(), 2u);
    EXPECT_EQ(pdf.words[0].text, "X");
    EXPECT_EQ(pdf.words[1].text, "X");
    EXPECT_NEAR(pdf.words[0].x_min, left_in * 72, 0.5);
    EXPECT_NEAR(pdf.words[1].x_min, left_in * 72 + 7.2 * 79, 0.5);
    EXPECT_DOUBLE_EQ(pdf.words[0].y_min, pdf.words[1].y_min);
    // The top of the line lies at the top offset: the glyphs' box begins above it and ends
    // below it, within one line.
    EXPECT_LT(pdf.words[0].y_min, 0.75 * 72);
    EXPECT_GT(pdf.words[0].y_max, 0.75 * 72);
    EXPECT_LT(pdf.words[0].y_max - pdf.words[0].y_min, 2 * 12);
  }
}

TEST(PdfPages, ListingLinesComeAtTwelvePointsOnEverySheet) {
  TempDir dir;
  PageLayout layout = letter_layout(0.5, 0.5);
  ASSERT_EQ(layout.lines_per_sheet, 63);
  std::string listing;
  for (int i = 1; i <= 100; ++i) listing += "LINE" + std::to_string(i) + "\r\n";
  Extracted pdf = extract(dir, pdf_of(sheets_of(listing, layout.lines_per_sheet), layout));
  ASSERT_EQ(pdf.pages.size(), 2u);
  ASSERT_EQ(pdf.words.size(), 100u);
  for (std::size_t i = 0; i < pdf.words.size(); ++i) {
    SCOPED_TRACE(pdf.words[i].text);
    EXPECT_EQ(pdf.words[i].text, "LINE" + std::to_string(i + 1));
    EXPECT_EQ(pdf.words[i].page, i < 63 ? 1 : 2);
    EXPECT_NEAR(pdf.words[i].x_min, 36, 0.5);
    if (i > 0 && i != 63) {
      EXPECT_NEAR(pdf.words[i].y_min - pdf.words[i - 1].y_min, 12, 0.01);
    }
  }
  // The second sheet begins at the same place as the first.
  EXPECT_NEAR(pdf.words[63].y_min, pdf.words[0].y_min, 0.01);
}

TEST(PdfPages, CodePageCharactersExtractAsThemselvesEachInItsCell) {
  TempDir dir;
  PageLayout layout = letter_layout(1, 1);
  // é ä ┌ ─ ┐ ░ ß, then a blank, then a character struck over with an underscore.
  Extracted pdf = extract(dir, pdf_of(sheets_of("\x82\x84\xDA\xC4\xBF\xB0\xE1 A\b_", 66), layout));
  ASSERT_GE(pdf.words.size(), 2u);
  EXPECT_EQ(pdf.words[0].text, "éä┌─┐░ß");
  EXPECT_NEAR(pdf.words[0].x_min, 72, 0.5);
  // Seven cells of 7.2 points, whatever the font's own width.
  EXPECT_NEAR(pdf.words[0].x_max, 72 + 7 * 7.2, 0.5);
  std::string rest;
  for (std::size_t i = 1; i < pdf.words.size(); ++i) rest += pdf.words[i].text;
  EXPECT_NE(rest.find('A'), std::string::npos);
  EXPECT_NE(rest.find('_'), std::string::npos);
  EXPECT_NEAR(pdf.words[1].x_min, 72 + 8 * 7.2, 0.5);
}

TEST(PdfPages, TheFontIsEmbedded) {
  TempDir dir;
  PageLayout layout = letter_layout(1, 1);
  dir.write("pages.pdf", pdf_of(sheets_of("X", 66), layout));
  std::string fonts = run("pdffonts '" + dir.path() + "/pages.pdf' 2>/dev/null");
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;  // the "emb" column
}
