#include "printer/printer_model.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "devices/page_model.h"

namespace {

constexpr std::int64_t column = units_per_inch / 10, line = units_per_inch / 6;
const std::string esc = "\x1b";

SheetLayout layout_of(int lines_per_sheet) {
  return SheetLayout{units_per_inch * 17 / 2, units_per_inch * 11, units_per_inch / 4, units_per_inch / 2,
                     lines_per_sheet};
}

struct Job {
  std::vector<PrintedPage> pages;
  JobReport report;
};

Job print_job(const std::vector<std::string>& pieces, const SheetLayout& layout, PrinterSettings settings = {}) {
  Job job;
  PrinterModel model(layout, settings, [&](PrintedPage&& page) { job.pages.push_back(std::move(page)); });
  for (const std::string& piece : pieces) model.feed(piece);
  job.report = model.finish();
  return job;
}

// A page as the cells of a grid of 10 characters and 6 lines to the inch: line, column and
// character of each printed character; blanks print nothing.
using Cells = std::set<std::tuple<int, int, std::uint8_t>>;

std::vector<Cells> cells_of(const std::vector<Sheet>& sheets) {
  std::vector<Cells> out;
  for (const Sheet& sheet : sheets) {
    Cells cells;
    for (std::size_t l = 0; l < sheet.lines.size(); ++l) {
      const PrintedLine& printed = sheet.lines[l];
      for (std::size_t c = 0; c < printed.cells.size(); ++c)
        if (printed.cells[c] != ' ')
          cells.emplace(static_cast<int>(l) + 1, static_cast<int>(c) + 1, static_cast<std::uint8_t>(printed.cells[c]));
      for (const auto& [col, byte] : printed.struck_over) cells.emplace(static_cast<int>(l) + 1, col, byte);
    }
    out.push_back(cells);
  }
  return out;
}

std::vector<Cells> cells_of(const std::vector<PrintedPage>& pages, const SheetLayout& layout) {
  std::vector<Cells> out;
  for (const PrintedPage& page : pages) {
    EXPECT_EQ(page.width, layout.width);
    EXPECT_EQ(page.height, layout.height);
    Cells cells;
    for (const TextRun& run : page.runs) {
      EXPECT_EQ(run.advance, column);
      EXPECT_EQ(run.height, line);
      EXPECT_EQ(run.style, TextStyle{});
      EXPECT_EQ((run.y - layout.top) % line, 0);
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        std::int64_t x = run.x + run.advance * static_cast<std::int64_t>(i) - layout.left;
        EXPECT_EQ(x % column, 0);
        if (run.text[i] != ' ')
          cells.emplace(static_cast<int>((run.y - layout.top) / line) + 1, static_cast<int>(x / column) + 1,
                        static_cast<std::uint8_t>(run.text[i]));
      }
    }
    out.push_back(cells);
  }
  return out;
}

std::vector<Cells> line_printer_cells(const std::vector<std::string>& pieces, int lines_per_sheet) {
  PageModel model(lines_per_sheet);
  for (const std::string& piece : pieces) model.feed(piece);
  return cells_of(model.finish());
}

std::string listing(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "LINE " + std::to_string(i) + "\r\n";
  return out;
}

}  // namespace

// Plain text lands in the cells where the line printer's page puts it, so that bxq's
// alignment marks and listing print where they always did.
TEST(PrinterModel, PlainTextLandsInTheCellsOfTheLinePrinter) {
  const std::string mark_line = "\x18X" + std::string(78, ' ') + "X" + std::string(80, '\b');
  const std::vector<std::pair<std::vector<std::string>, int>> jobs = {
      {{"\x18", mark_line.substr(1)}, 66},
      {{mark_line, mark_line}, 66},
      {{listing(1, 3)}, 66},
      {{listing(1, 45)}, 20},
      {{listing(1, 11), "LINE 12", "LINE 12", "\r\n", listing(13, 14)}, 66},
      {{listing(1, 2), "LI", "LINE 3\r\n"}, 66},
      {{listing(1, 11), "\r\n", listing(1, 15)}, 20},
      {{"A\fB\f"}, 66},
      {{"A\f\fB"}, 66},
      {{"   A\fB"}, 66},
      {{"\r\n\r\n"}, 66},
      {{"AB\nCD"}, 66},
      {{"ABC\r__"}, 66},
      {{"A\b_B\bB"}, 66},
      {{"\b\b\bA"}, 66},
      {{"\tA\tB", "\r\n1234567\tC"}, 66},
      {{std::string(81, 'Z')}, 66},
      {{"AB\rCD\x18" "E"}, 66},
      {{"ABC\x18" "D"}, 66},
      {{std::string("A\0\a\x7f" "B", 5)}, 66},
      {{"\x82\x84\xDA\xC4\xBF\xB0\xE1"}, 66},
      {{std::string(70, '\n'), "A"}, 66},
      {{std::string(200, '\n')}, 66},
  };
  PrinterSettings line_feed_only{PrinterLanguage::automatic, EscpPrinter::fx, AutoReturn::off};
  for (const auto& [pieces, lines_per_sheet] : jobs) {
    SCOPED_TRACE(testing::PrintToString(pieces));
    SheetLayout layout = layout_of(lines_per_sheet);
    EXPECT_EQ(cells_of(print_job(pieces, layout, line_feed_only).pages, layout),
              line_printer_cells(pieces, lines_per_sheet));
  }
}

TEST(PrinterModel, RandomPlainStreamsLandInTheCellsOfTheLinePrinter) {
  // Characters and every control byte that is no printer command, in pieces of any length.
  const std::string alphabet = std::string("AZ_ -#\r\n\f\b\t\x18\0\a\x7f\x82\xDA\xFF", 18);
  std::mt19937 random(20240601);
  for (int round = 0; round < 3000; ++round) {
    std::string stream(std::uniform_int_distribution<std::size_t>(0, 400)(random), ' ');
    for (char& c : stream) {
      // Mostly characters, as in a listing, so that lines also run past column 80.
      int pick = std::uniform_int_distribution<int>(0, 9)(random);
      c = pick < 6 ? static_cast<char>('A' + pick) : alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < stream.size();) {
      std::size_t n = std::uniform_int_distribution<std::size_t>(1, 40)(random);
      pieces.push_back(stream.substr(at, n));
      at += n;
    }
    int lines_per_sheet = std::uniform_int_distribution<int>(1, 12)(random);
    SCOPED_TRACE(testing::PrintToString(stream) + " lines " + std::to_string(lines_per_sheet));
    SheetLayout layout = layout_of(lines_per_sheet);
    std::vector<Cells> expected = line_printer_cells(pieces, lines_per_sheet);
    EXPECT_EQ(cells_of(print_job(pieces, layout, {PrinterLanguage::automatic, EscpPrinter::fx, AutoReturn::off}).pages,
                       layout),
              expected);
    // A stream whose first line end is a carriage return is read so without being told.
    std::size_t first_line_end = stream.find_first_of("\r\n");
    if (first_line_end != std::string::npos && stream[first_line_end] == '\r') {
      EXPECT_EQ(cells_of(print_job(pieces, layout).pages, layout), expected);
    }
    if (testing::Test::HasFailure()) break;
  }
}
