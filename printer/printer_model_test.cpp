/*
 * Feeds byte streams to PrinterModel and checks the pages that its callback receives. The first
 * two tests take PageModel as the reference: the output of both models is reduced to sets of line,
 * column and byte, one set a page, and the sets must be equal. The later tests look at the runs
 * themselves, for the choice of language, the effect of a line feed, the moment a page is given
 * out, the character limit, and escape sequences cut short. A job is some calls of feed and then
 * finish, which gives out the page still in progress.
 */
#include "printer/printer_model.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "pages/page_model.h"

namespace {

constexpr std::int64_t column = units_per_inch / 10, line = units_per_inch / 6;
// Kept apart from the text after it because a hex escape takes in every hex digit that follows:
// the E and A of "\x1bEA" would become part of the number.
const std::string esc = "\x1b";

SheetLayout layout_of(int lines_per_sheet) {
  return SheetLayout{units_per_inch * 17 / 2, units_per_inch * 11, units_per_inch / 4, units_per_inch / 2,
                     lines_per_sheet};
}

struct Job {
  std::vector<PrintedPage> pages;
  JobReport report;
};

// Each piece is a feed call of its own, so a test can split a stream at any byte, even inside a
// line.
Job print_job(const std::vector<std::string>& pieces, const SheetLayout& layout, PrinterSettings settings = {}) {
  Job job;
  // The callback writes into job, which is declared before the model and so outlives it.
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
      // A column here already counts from 1, unlike the index into cells above. Since the cells
      // form a set, the same character struck twice in one place counts once, while an A and an
      // underscore there are two entries.
      for (const auto& [col, byte] : printed.struck_over) cells.emplace(static_cast<int>(l) + 1, col, byte);
    }
    out.push_back(cells);
  }
  return out;
}

std::vector<Cells> cells_of(const std::vector<PrintedPage>& pages, const SheetLayout& layout) {
  std::vector<Cells> out;
  for (const PrintedPage& page : pages) {
    // The reduction to cells keeps only positions and bytes, so paper size, pitch, line height and
    // style are checked here before they are lost.
    EXPECT_EQ(page.width, layout.width);
    EXPECT_EQ(page.height, layout.height);
    Cells cells;
    for (const TextRun& run : page.runs) {
      EXPECT_EQ(run.advance, column);
      EXPECT_EQ(run.height, line);
      EXPECT_EQ(run.style, TextStyle{});
      // Without the remainder checks the divisions below would round a misplaced run into a
      // neighbouring cell and hide the error.
      EXPECT_EQ((run.y - layout.top) % line, 0);
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        // The offset of character i from column 1. A run that starts 2 columns in has its second
        // character at 3240 units, which is column 3240 / 1080 + 1 = 4.
        std::int64_t x = run.x + run.advance * static_cast<std::int64_t>(i) - layout.left;
        EXPECT_EQ(x % column, 0);
        if (run.text[i] != ' ')
          cells.emplace(static_cast<int>((run.y - layout.top) / line) + 1, static_cast<int>(x / column) + 1,
                        static_cast<std::uint8_t>(run.text[i]));
      }
    }
    // A blank page is kept as an empty set, so the comparison also covers the number and order of
    // pages.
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
  // X in columns 1 and 80, then 80 backspaces that bring the carriage back to column 1, so a
  // second copy strikes the same cells.
  const std::string mark_line = "\x18X" + std::string(78, ' ') + "X" + std::string(80, '\b');
  // Each job is its pieces and the lines a sheet holds; at 20 lines, 45 lines of listing have to
  // spread over several sheets. Literals such as "\x18" "E" are split so that the E is not read as
  // a hex digit, and the string with a zero byte gives its length because it would otherwise end
  // there.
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
  // A fixed seed repeats the same streams on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(20240601);
  for (int round = 0; round < 3000; ++round) {
    // A length of 0 is allowed, which covers a job without any bytes.
    std::string stream(std::uniform_int_distribution<std::size_t>(0, 400)(random), ' ');
    for (char& c : stream) {
      // Mostly characters, as in a listing, so that lines also run past column 80.
      int pick = std::uniform_int_distribution<int>(0, 9)(random);
      // Picks 0 to 5 give the letters A to F; the other four in ten draw evenly from the alphabet.
      c = pick < 6 ? static_cast<char>('A' + pick) : alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < stream.size();) {
      std::size_t n = std::uniform_int_distribution<std::size_t>(1, 40)(random);
      // substr stops at the end of the stream, so the last piece may be shorter than n.
      pieces.push_back(stream.substr(at, n));
      at += n;
    }
    // Sheets of 1 to 12 lines make even these short streams cross sheet ends often.
    int lines_per_sheet = std::uniform_int_distribution<int>(1, 12)(random);
    SCOPED_TRACE(testing::PrintToString(stream) + " lines " + std::to_string(lines_per_sheet));
    SheetLayout layout = layout_of(lines_per_sheet);
    std::vector<Cells> expected = line_printer_cells(pieces, lines_per_sheet);
    EXPECT_EQ(cells_of(print_job(pieces, layout, {PrinterLanguage::automatic, EscpPrinter::fx, AutoReturn::off}).pages,
                       layout),
              expected);
    // A stream whose first line end is a carriage return is read so without being told.
    std::size_t first_line_end = stream.find_first_of("\r\n");
    // Only these streams can be compared under the default settings. When a line feed comes first,
    // from_stream returns the carriage and the cells rightly differ from the reference.
    if (first_line_end != std::string::npos && stream[first_line_end] == '\r') {
      EXPECT_EQ(cells_of(print_job(pieces, layout).pages, layout), expected);
    }
    // Stops at the first failing stream rather than reporting up to 3000 of them.
    if (testing::Test::HasFailure()) break;
  }
}

namespace {

std::vector<std::string> texts(const PrintedPage& page) {
  std::vector<std::string> out;
  for (const TextRun& run : page.runs) out.push_back(run.text);
  return out;
}

}  // namespace

TEST(PrinterModel, TheLanguageIsFoundFromTheCommandsTheStreamHolds) {
  SheetLayout layout = layout_of(63);
  {
    // ESC E is ESC/P's bold, the most common first command of a DOS report.
    Job job = print_job({esc + "EA" + esc + "W1B" + esc + "J" + std::string(1, 24) + "CDEF"}, layout);
    EXPECT_EQ(job.report.language, PrinterLanguage::escp);
    ASSERT_EQ(job.pages.size(), 1u);
    const std::vector<TextRun>& runs = job.pages[0].runs;
    ASSERT_EQ(texts(job.pages[0]), (std::vector<std::string>{"A", "B", "CDEF"}));
    EXPECT_TRUE(runs[0].style.bold && runs[2].style.bold);
    // ESC W 1 doubles the width, so B takes 2160 units and the next run starts that far to its
    // right.
    EXPECT_EQ(runs[1].advance, 2 * column);
    EXPECT_EQ(runs[2].x, runs[1].x + 2 * column);
    // ESC J moves down without returning the carriage. The default FX counts in 1/216 inch, so 24
    // steps are 1200 units; LQ's 1/180 inch would give 1440.
    EXPECT_EQ(runs[2].y - runs[0].y, 24 * units_per_inch / 216);
  }
  {
    // ESC E then a command of PCL's own: a laser printer's reset, text where PCL puts it.
    Job job = print_job({esc + "E" + esc + "&l0OA"}, layout);
    EXPECT_EQ(job.report.language, PrinterLanguage::pcl);
    ASSERT_EQ(job.pages.size(), 1u);
    // The empty style matters too: ESC E has to act as a reset here, so A must not come out bold.
    EXPECT_EQ(job.pages[0].runs, (std::vector<TextRun>{{units_per_inch / 4, units_per_inch / 2, column, line, {}, "A"}}));
  }
  {
    // Text printed before PCL is found is a page of its own.
    Job job = print_job({"X" + esc + "&l0OA"}, layout);
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(texts(job.pages[0]), std::vector<std::string>{"X"});
    EXPECT_EQ(texts(job.pages[1]), std::vector<std::string>{"A"});
  }
  {
    // A language given is kept: ESC %0A is ESC/P's ESC % 0 followed by text, or PCL's ESC E a reset.
    Job escp = print_job({esc + "EA" + esc + "%0AB"}, layout, {PrinterLanguage::escp, EscpPrinter::fx, AutoReturn::off});
    EXPECT_EQ(escp.report.language, PrinterLanguage::escp);
    ASSERT_EQ(escp.pages.size(), 1u);
    EXPECT_EQ(texts(escp.pages[0]), std::vector<std::string>{"AAB"});
    EXPECT_TRUE(escp.pages[0].runs[0].style.bold);
    Job pcl = print_job({esc + "EA"}, layout, {PrinterLanguage::pcl, EscpPrinter::fx, AutoReturn::off});
    EXPECT_EQ(pcl.report.language, PrinterLanguage::pcl);
    ASSERT_EQ(pcl.pages.size(), 1u);
    EXPECT_FALSE(pcl.pages[0].runs[0].style.bold);
  }
}

TEST(PrinterModel, ALineFeedReturnsTheCarriageWhenNoCarriageReturnComesBeforeIt) {
  SheetLayout layout = layout_of(63);
  struct LineEndCase {
    const char* name;
    std::string stream;
    AutoReturn setting;
    PrinterLanguage language;
    std::int64_t second_line_x;  // from column 1
  };
  // The second line starts either under the first (0) or where AB ended (2 columns). One carriage
  // return at the very start is enough to make from_stream leave the carriage alone.
  const std::vector<LineEndCase> cases = {
      {"text from a Linux program", "AB\nCD", AutoReturn::from_stream, PrinterLanguage::automatic, 0},
      {"a DOS stream, CR before LF", "\rAB\nCD", AutoReturn::from_stream, PrinterLanguage::automatic, 2 * column},
      {"a CR given as a parameter is no line end", esc + "-\rAB\nCD", AutoReturn::from_stream, PrinterLanguage::escp, 0},
      {"the setting on", "\rAB\nCD", AutoReturn::on, PrinterLanguage::automatic, 0},
      {"the setting off", "AB\nCD", AutoReturn::off, PrinterLanguage::automatic, 2 * column},
      {"PCL alike", "AB\nCD", AutoReturn::from_stream, PrinterLanguage::pcl, 0},
  };
  for (const LineEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Job job = print_job({c.stream}, layout, {c.language, EscpPrinter::fx, c.setting});
    ASSERT_EQ(job.pages.size(), 1u);
    const TextRun& first = job.pages[0].runs.front();
    const TextRun& second = job.pages[0].runs.back();
    EXPECT_EQ(second.text, "CD");
    EXPECT_EQ(second.y - first.y, line);
    // Measured from the first run, not from the paper, so that the same expectation serves PCL,
    // whose page has its own origin.
    EXPECT_EQ(second.x - first.x, c.second_line_x);
  }
  // Each job is read afresh.
  std::vector<PrintedPage> pages;
  // One model takes two jobs. If the carriage return of the first were remembered, CD in the
  // second would start 2 columns in instead of at the left edge.
  PrinterModel model(layout, {}, [&](PrintedPage&& page) { pages.push_back(std::move(page)); });
  model.feed("\rA");
  model.finish();
  model.feed("AB\nCD");
  model.finish();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].runs.back().x, layout.left);
}

TEST(PrinterModel, PagesComeOutAsTheyAreCompleteHoweverLongTheStream) {
  // 16 MB of 80-column lines, fed in blocks: each page is given out as soon as its last line
  // ends, and the model holds no more than the page in progress.
  constexpr int lines_per_page = 60;
  // 80 bytes with its line end, so a block of 800 lines is 64000 bytes.
  const std::string text_line = std::string(78, 'x') + "\r\n";
  std::string block;
  for (int i = 0; i < 800; ++i) block += text_line;
  SheetLayout layout = layout_of(lines_per_page);
  std::size_t pages = 0, lines_seen = 0;
  // Only the page given out by finish may be short, so the check for a full page is dropped just
  // before that call.
  bool finishing = false;
  PrinterModel model(layout, {}, [&](PrintedPage&& page) {
    ++pages;
    if (!finishing) {
      // A line of one style at one pitch is a single run, so runs count lines.
      EXPECT_EQ(page.runs.size(), static_cast<std::size_t>(lines_per_page));
    }
  });
  for (std::size_t fed = 0; fed < 16u << 20; fed += block.size()) {
    model.feed(block);
    lines_seen += 800;
    EXPECT_EQ(pages, lines_seen / lines_per_page);
    EXPECT_LE(model.characters_held(), static_cast<std::size_t>(lines_per_page) * 80);
    if (testing::Test::HasFailure()) break;
  }
  finishing = true;
  model.finish();
  // Rounds up: 263 blocks are 210400 lines, or 3506 full pages and a last one of 40 lines.
  EXPECT_EQ(pages, (lines_seen + lines_per_page - 1) / lines_per_page);
}

TEST(PrinterModel, APageHoldsALimitedNumberOfCharactersTheRestCounted) {
  // A character struck over itself without end, as a stream gone wrong may send.
  std::string strikes;
  for (int i = 0; i < 1000; ++i) strikes += "A\b";
  std::vector<PrintedPage> pages;
  PrinterModel model(layout_of(63), {}, [&](PrintedPage&& page) { pages.push_back(std::move(page)); });
  std::size_t sent = 0;
  while (sent < page_character_limit + 5000) {
    model.feed(strikes);
    // Counts the 1000 letters of a block, not its 2000 bytes, since a backspace prints nothing.
    sent += 1000;
    // ASSERT ends the test at the first excess, before further feeding can make the page grow.
    ASSERT_LE(model.characters_held(), page_character_limit);
  }
  model.finish();
  ASSERT_EQ(pages.size(), 1u);
  std::size_t printed = 0;
  for (const TextRun& run : pages[0].runs) printed += run.text.size();
  EXPECT_EQ(printed, page_character_limit);
  // With the count printed, this accounts for every letter sent: none is lost without being
  // counted.
  EXPECT_EQ(pages[0].characters_left_out, sent - page_character_limit);
}

TEST(PrinterModel, AnyBytesAfterAnEscapeGivePagesAndNoMoreCharactersThanBytes) {
  // Every byte after ESC, with parameters as large as they come, cut short at every length,
  // in each language.
  for (PrinterLanguage language : {PrinterLanguage::automatic, PrinterLanguage::escp, PrinterLanguage::pcl}) {
    for (EscpPrinter printer : {EscpPrinter::fx, EscpPrinter::lq}) {
      for (int b = 0; b < 256; ++b) {
        // 16 bytes in all. The literals are split before 9W and AB, whose first characters are hex
        // digits and would join the escape before them.
        std::string stream = esc + static_cast<char>(b) + "\xff\xff\xff\xff" "9W\x01\x02" "AB\r\nC\f";
        // Runs from the empty stream to the whole one, so the end falls once after each byte, also
        // inside a command or its parameters.
        for (std::size_t n = 0; n <= stream.size(); ++n) {
          std::size_t characters = 0;
          PrinterModel model(layout_of(63), {language, printer, AutoReturn::from_stream}, [&](PrintedPage&& page) {
            for (const TextRun& run : page.runs) {
              EXPECT_FALSE(run.text.empty());
              EXPECT_GT(run.height, 0);
              characters += run.text.size();
            }
          });
          model.feed(std::string_view(stream).substr(0, n));
          model.finish();
          // No command may turn its parameters into more output than there was input; the empty
          // stream must therefore print nothing.
          EXPECT_LE(characters, n);
        }
      }
    }
  }
}
