#include "printsystem/pdf_document.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "tests/support/failure_code_of.h"
#include "tests/support/pdf_read_back.h"
#include "tests/support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define BXQ_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BXQ_CHECKED_BUILD 1
#endif
#endif

namespace {

constexpr double exactly = 0.001;
// The ascent that DejaVu Sans Mono's fonts declare, from which the text extractor puts the
// top of a word's box above its baseline.
constexpr double ascent_em = 0.928;
constexpr FaceStyle styles[] = {FaceStyle::regular, FaceStyle::bold, FaceStyle::italic, FaceStyle::bold_italic};

struct Written {
  std::string bytes;
  std::vector<std::size_t> handed;  // how many bytes had come when each page had ended
};

// A document of pages, each page a list of runs.
std::string document(const std::vector<std::vector<PdfRun>>& pages, const FaceFiles& faces = page_font_files) {
  std::string pdf;
  PdfDocument doc([&](std::string_view bytes) { pdf += bytes; }, faces);
  for (const auto& runs : pages) {
    doc.begin_page(612, 792);
    for (const PdfRun& run : runs) doc.draw(run);
    doc.end_page();
  }
  doc.finish();
  return pdf;
}

PdfRun run_of(std::string_view text, double x, double baseline, double advance = 7.2, double size = 12,
               FaceStyle style = FaceStyle::regular) {
  PdfRun run;
  run.x_pt = x;
  run.baseline_pt = baseline;
  run.advance_pt = advance;
  run.size_pt = size;
  run.style = style;
  run.text = text;
  return run;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// Text without its blanks (the code page's blank and no-break space, and the line ends).
std::string without_blanks(std::string text) {
  for (const char* blank : {" ", "\xC2\xA0", "\n", "\f"})
    for (std::size_t at; (at = text.find(blank)) != std::string::npos;) text.erase(at, std::strlen(blank));
  return text;
}

}  // namespace

TEST(PdfDocument, EveryCodePageCharacterReadsBackAsItselfInEachStyle) {
  // The 255 characters after NUL, symbols of the control range included, in lines of 32.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::vector<PdfRun> runs;
  std::string expected;
  double baseline = 36;
  for (FaceStyle style : styles) {
    for (std::size_t at = 0; at < all.size(); at += 32) {
      runs.push_back(run_of(std::string_view(all).substr(at, 32), 36, baseline += 12, 7.2, 12, style));
      for (char c : all.substr(at, 32)) expected += cp437_to_utf8(static_cast<std::uint8_t>(c));
    }
  }
  TempDir dir;
  PdfReadBack pdf = read_back_pdf(dir, document({runs}));
  EXPECT_EQ(pdf.warnings, "");
  EXPECT_EQ(without_blanks(pdf.text), without_blanks(expected));
  // A font for each style, each embedded as a subset with its text map.
  for (const char* face : {"+DejaVuSansMono ", "+DejaVuSansMono-Bold ", "+DejaVuSansMono-Oblique ",
                           "+DejaVuSansMono-BoldOblique "}) {
    std::size_t at = pdf.fonts.find(face);
    ASSERT_NE(at, std::string::npos) << face << pdf.fonts;
    std::string line = pdf.fonts.substr(at, pdf.fonts.find('\n', at) - at);
    EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;
  }
  EXPECT_EQ(count_of(pdf.fonts, "DejaVuSansMono"), 4u) << pdf.fonts;
}

TEST(PdfDocument, EachCharacterStartsExactlyAtItsPlaceAtAnyPitch) {
  struct Case {
    const char* name;
    double advance, size;
  };
  const Case cases[] = {
      {"10 to the inch", 7.2, 12}, {"12 to the inch", 6, 12},       {"15 to the inch", 4.8, 12},
      {"17.1 to the inch", 72 / 17.14, 12}, {"double width", 14.4, 12}, {"small type", 6, 8},
  };
  // Letters between blanks, so that the extractor sees each as a word of its own; sixteen
  // fit across the page at double width.
  std::string letters;
  for (char c = 'A'; c < 'A' + 16; ++c) letters += std::string(1, c) + ' ';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (FaceStyle style : styles) {
      TempDir dir;
      PdfReadBack pdf = read_back_pdf(dir, document({{run_of(letters, 40.5, 100.25, c.advance, c.size, style)}}));
      EXPECT_EQ(pdf.warnings, "");
      ASSERT_EQ(pdf.words.size(), 16u);
      for (std::size_t i = 0; i < pdf.words.size(); ++i) {
        EXPECT_EQ(pdf.words[i].text, std::string(1, static_cast<char>('A' + i)));
        EXPECT_NEAR(pdf.words[i].x_min, 40.5 + c.advance * 2 * static_cast<double>(i), exactly);
        EXPECT_NEAR(pdf.words[i].x_max, 40.5 + c.advance * (2 * static_cast<double>(i) + 1), exactly);
        EXPECT_NEAR(pdf.words[i].y_min, 100.25 - ascent_em * c.size, exactly);
      }
    }
  }
}

TEST(PdfDocument, GlyphsOfTheirOwnWidthsStillStartAtTheirPlaces) {
  // A face whose glyphs differ in width (DejaVu Sans, of the same package) is held to the run's
  // advance glyph by glyph.
  const FaceFiles proportional = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"};
  TempDir dir;
  PdfReadBack pdf = read_back_pdf(dir, document({{run_of("i W m l ( ) \\ .", 50, 200)}}, proportional));
  EXPECT_EQ(pdf.warnings, "");
  const std::vector<std::string> words = {"i", "W", "m", "l", "(", ")", "\\", "."};
  ASSERT_EQ(pdf.words.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(pdf.words[i].text, words[i]);
    EXPECT_NEAR(pdf.words[i].x_min, 50 + 14.4 * static_cast<double>(i), exactly) << words[i];
  }
}

TEST(PdfDocument, AnUnderlineRunsUnderTheWholeRun) {
  TempDir dir;
  // Blanks alone draw nothing; underlined, a line across their cells just below the baseline.
  PdfRun blanks = run_of("          ", 72, 72);
  PdfPicture plain = render_pdf(dir, document({{blanks}}), 72);
  blanks.underline = true;
  PdfPicture underlined = render_pdf(dir, document({{blanks}}), 72);
  ASSERT_EQ(plain.width, 612);
  ASSERT_EQ(underlined.width, 612);
  auto inked = [](const PdfPicture& picture, int x, int y) { return picture.at(x, y) < 128; };
  for (int x = 60; x < 160; ++x) EXPECT_FALSE(inked(plain, x, 72)) << x;
  for (int x = 74; x < 142; ++x) EXPECT_TRUE(inked(underlined, x, 72)) << x;  // 72 to 144
  EXPECT_FALSE(inked(underlined, 70, 72));
  EXPECT_FALSE(inked(underlined, 146, 72));
  EXPECT_FALSE(inked(underlined, 100, 69));
}

TEST(PdfDocument, AnAccentedLetterIsItsLetterAndItsAccent) {
  // é is built of e and an acute in the font: the subset keeps both, renumbered, so that é
  // shows e where e shows it, and more above it.
  TempDir dir;
  PdfPicture e = render_pdf(dir, document({{run_of("e", 100, 100, 28.8, 48)}}), 144);
  PdfPicture accented = render_pdf(dir, document({{run_of("\x82", 100, 100, 28.8, 48)}}), 144);
  ASSERT_GT(e.width, 0);
  ASSERT_EQ(e.width, accented.width);
  int below = 0, above = 0;
  // At 48 points e rises 27 points above its baseline, at 100 points down, and the acute
  // lies between 62 and 71 points down; two pixels to the point.
  for (int y = 2 * (100 - 24); y < 2 * 102; ++y)
    for (int x = 180; x < 2 * 150; ++x) {
      EXPECT_EQ(e.at(x, y) < 128, accented.at(x, y) < 128) << x << "," << y;
      below += e.at(x, y) < 128;
    }
  for (int y = 2 * (100 - 48); y < 2 * (100 - 30); ++y)
    for (int x = 180; x < 2 * 150; ++x) {
      EXPECT_FALSE(e.at(x, y) < 128);
      above += accented.at(x, y) < 128;
    }
  EXPECT_GT(below, 200);
  EXPECT_GT(above, 50);
}

TEST(PdfDocument, EachPageIsHandedOnAsItEndsAndTheFontsAtTheFinish) {
  Written written;
  PdfDocument doc([&](std::string_view bytes) { written.bytes += bytes; });
  for (int page = 1; page <= 3; ++page) {
    doc.begin_page(612, 792);
    std::string text = "PAGE " + std::to_string(page);
    doc.draw(run_of(text, 36, 48));
    EXPECT_EQ(count_of(written.bytes, "/Type /Page "), static_cast<std::size_t>(page - 1));
    doc.end_page();
    EXPECT_EQ(count_of(written.bytes, "/Type /Page "), static_cast<std::size_t>(page));
  }
  EXPECT_EQ(count_of(written.bytes, "/FontFile2"), 0u);
  doc.finish();
  EXPECT_EQ(count_of(written.bytes, "/FontFile2"), 1u);
  EXPECT_TRUE(written.bytes.ends_with("%%EOF\n"));
}

TEST(PdfDocument, ThousandsOfPagesMakeOneSoundDocument) {
  // Past a thousand pages the document is written in sections; read whole, it is one.
  std::vector<std::string> texts;
  for (int page = 1; page <= 2100; ++page) texts.push_back("PAGE " + std::to_string(page));
  std::vector<std::vector<PdfRun>> pages;
  for (const std::string& text : texts) pages.push_back({run_of(text, 36, 48)});
  TempDir dir;
  PdfReadBack pdf = read_back_pdf(dir, document(pages));
  EXPECT_EQ(pdf.warnings, "");
  ASSERT_EQ(pdf.pages.size(), 2100u);
  ASSERT_EQ(pdf.words.size(), 4200u);
  for (int page : {1, 1024, 1025, 2048, 2049, 2100}) {
    EXPECT_EQ(pdf.words[static_cast<std::size_t>(2 * page - 1)].text, std::to_string(page));
    EXPECT_EQ(pdf.words[static_cast<std::size_t>(2 * page - 1)].page, page);
  }
}

TEST(PdfDocument, WhatTheSinkRaisesReachesTheCaller) {
  int pages = 0;
  PdfDocument doc([&](std::string_view) {
    if (++pages == 2) throw Failure{failure_code::disk_full};
  });
  doc.begin_page(612, 792);
  doc.draw(run_of("ONE", 36, 48));
  doc.end_page();
  doc.begin_page(612, 792);
  EXPECT_EQ(failure_code_of([&] { doc.end_page(); }), failure_code::disk_full);
}

TEST(PdfDocument, AFontThatIsNotThereOrNoFontIs53) {
  TempDir dir;
  dir.write("not-a-font.ttf", "%!PS-AdobeFont-1.0 and nothing more");
  FaceFiles missing = page_font_files, broken = page_font_files;
  std::string missing_file = dir.path() + "/missing.ttf", broken_file = dir.path() + "/not-a-font.ttf";
  missing[2] = missing_file.c_str();
  broken[0] = broken_file.c_str();
  EXPECT_EQ(failure_code_of([&] { PdfDocument doc([](std::string_view) {}, missing); }), failure_code::file_not_found);
  EXPECT_EQ(failure_code_of([&] { PdfDocument doc([](std::string_view) {}, broken); }), failure_code::file_not_found);
}

#ifndef BXQ_CHECKED_BUILD
TEST(PdfDocument, MemoryRunningOutIsCode7) {
  // A run longer than the memory left to draw it, in a child under a limit of its address
  // space (which the checked build's shadow memory cannot start under).
  std::string text(256 << 20, 'X');
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 0;
    try {
      PdfDocument doc([](std::string_view) {});
      rlimit limit{};
      ::getrlimit(RLIMIT_AS, &limit);
      long pages = 0;
      std::ifstream("/proc/self/statm") >> pages;  // the address space taken, in pages
      limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64 << 20);
      ::setrlimit(RLIMIT_AS, &limit);
      doc.begin_page(612, 792);
      doc.draw(run_of(text, 36, 48));
      doc.end_page();
    } catch (const Failure& f) {
      code = f.code;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), failure_code::out_of_memory);
}
#endif
