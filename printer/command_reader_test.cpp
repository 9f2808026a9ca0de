/*
 * Feeds streams of ESC/P and PCL bytes to a CommandReader and compares the handler calls it makes
 * with what is expected. A recording handler turns each call into a line of text and joins
 * neighbouring pieces of printed text, so the list does not depend on how the stream was cut. The
 * table-driven test reads each stream whole and again one byte at a time. The random test has no
 * expected output of its own: reading a stream whole is the measure for reading it in pieces.
 */
#include "printer/command_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::string esc = "\x1b";

// Builds strings from numbers because a stream may hold NUL, at which a string made from a plain
// literal would end. bytes({0x1b, 0}) is two bytes long.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Both digits are written even for small values, so 0x0d is "0d" and the lines compare exactly.
std::string hex(std::uint8_t b) {
  const char* digits = "0123456789abcdef";
  return std::string{digits[b >> 4], digits[b & 15]};
}

// Each part of the stream as a line: "text AB", "control 0d", "escp 3 24", "pcl &l O 1.0000",
// "escape E", "transparent 0d0a", "skipped 0", "unknown 99", "pcl found". Characters that
// come in several pieces make one line.
class Record final : public CommandHandler {
 public:
  std::vector<std::string> lines;

  void print(std::string_view b) override {
    // Only the line just before is looked at, so text is joined across calls but not across
    // anything that came between: "A\tB" stays three lines.
    if (!lines.empty() && lines.back().starts_with("text "))
      lines.back() += b;
    else
      lines.push_back("text " + std::string(b));
  }
  void control(std::uint8_t b) override { lines.push_back("control " + hex(b)); }
  void escp(const EscpCommand& c) override {
    std::string line = "escp " + std::string(1, static_cast<char>(c.name));
    for (std::uint8_t p : c.parameters) line += " " + hex(p);
    lines.push_back(line);
  }
  void pcl(const PclCommand& c) override {
    std::string line = "pcl " + std::string(1, static_cast<char>(c.family));
    // A group of zero stands for none and is left out: ESC ( 10 U gives "pcl ( U 100000", while
    // ESC ( s 10 H gives "pcl (s H 100000".
    if (c.group) line += static_cast<char>(c.group);
    line += " " + std::string(1, static_cast<char>(c.name));
    // A value with no digits adds nothing, which keeps it apart from 0: ESC & d D is "pcl &d D".
    // The number counts ten-thousandths, and a sign makes it relative, so +5.25 is "rel 52500" and
    // 16.666666 is cut to 166666.
    if (c.value.given) line += " " + std::string(c.value.relative ? "rel " : "") + std::to_string(c.value.ten_thousandths);
    lines.push_back(line);
  }
  void pcl_escape(std::uint8_t name) override { lines.push_back("escape " + std::string(1, static_cast<char>(name))); }
  void print_transparent(std::string_view b) override {
    if (!lines.empty() && lines.back().starts_with("transparent "))
      for (char c : b) lines.back() += hex(static_cast<std::uint8_t>(c));
    else {
      // The line starts with no digits, so later pieces can add theirs in the same way. The bytes
      // are shown in hex because this data may hold control bytes, such as 1b 0e.
      lines.push_back("transparent ");
      for (char c : b) lines.back() += hex(static_cast<std::uint8_t>(c));
    }
  }
  // Shows the enumerator's number, so the tables below depend on the order of Skipped: they expect
  // 0 for graphics, 1 for character definitions and 2 for vector graphics.
  void skipped(Skipped kind) override { lines.push_back("skipped " + std::to_string(static_cast<int>(kind))); }
  void unknown_escp(std::uint8_t name) override { lines.push_back("unknown " + hex(name)); }
  void pcl_found() override { lines.push_back("pcl found"); }
};

// A piece of 0 feeds the stream in one call; another value cuts it into pieces of that many bytes,
// the last one shorter where needed. Five bytes in pieces of 2 go in as 2, 2 and 1.
std::vector<std::string> read(const std::string& stream, PrinterLanguage language, EscpPrinter printer = EscpPrinter::fx,
                              std::size_t piece = 0) {
  CommandReader reader(language, printer);
  Record record;
  if (piece == 0) {
    reader.feed(stream, record);
  } else {
    for (std::size_t at = 0; at < stream.size(); at += piece) reader.feed(std::string_view(stream).substr(at, piece), record);
  }
  // Comes after the last piece, since only here does the reader learn that no more bytes follow. A
  // lone ESC at the end is expected to leave no line.
  reader.finish();
  return record.lines;
}

// The printer comes last and has a default, so only the cases that depend on a 24-pin printer name
// one.
struct ReadCase {
  const char* name;
  std::string stream;
  PrinterLanguage language;
  std::vector<std::string> parts;
  EscpPrinter printer = EscpPrinter::fx;
};

}  // namespace

TEST(CommandReader, FindsEachCommandWithItsParametersAndLeavesItsDataOut) {
  using enum PrinterLanguage;
  // The text after a command's data, often a lone A, shows that exactly the right number of bytes
  // was taken. A bit image of 2 columns at density 39 takes 2 * 3 = 6 bytes. The run-length coded
  // raster has 2 rows of 16 dots, 4 bytes once unpacked: ff aa gives two and 01 55 66 two more. A
  // value of 1000 nines is expected as 1000000000000 ten-thousandths, so the reader has to limit
  // it and not overflow.
  const std::vector<ReadCase> cases = {
      {"text and control bytes", "A\tB\r\n\x7f", escp, {"text A", "control 09", "text B", "control 0d", "control 0a", "control 7f"}},
      // ESC/P
      {"commands with parameters that look like text or control bytes",
       esc + "-1" + esc + "3\r" + esc + "$" + bytes({0x1b, 0}) + "X", escp, {"escp - 31", "escp 3 0d", "escp $ 1b 00", "text X"}},
      {"page length in lines, in inches", esc + "C" + bytes({0x42}) + esc + "C" + bytes({0, 11}) + "B", escp,
       {"escp C 42", "escp C 00 0b", "text B"}},
      {"tab stops end at NUL", esc + "D" + bytes({8, 16, 0}) + "A", escp, {"escp D 08 10", "text A"}},
      {"tab stops end at one that does not rise, which is taken", esc + "D" + bytes({8, 16, 16}) + "A", escp,
       {"escp D 08 10", "text A"}},
      {"vertical tabs of a channel", esc + "b" + bytes({1, 5, 0}) + "A", escp, {"escp b 01 05", "text A"}},
      {"graphics of ESC K: nL nH bytes", esc + "K" + bytes({3, 0}) + "\x1b\r\n" "A", escp,
       {"escp K 03 00", "skipped 0", "text A"}},
      {"a bit image: 3 bytes a column at density 39", esc + "*" + bytes({39, 2, 0}) + "\x1b@ABCD" "A", escp,
       {"escp * 27 02 00", "skipped 0", "text A"}},
      {"9-pin graphics: 2 bytes a column", esc + "^" + bytes({0, 2, 0}) + "abcd" "A", escp, {"escp ^ 00 02 00", "skipped 0", "text A"}},
      {"a raster image, run-length coded", esc + "." + bytes({1, 10, 10, 2, 16, 0}) + bytes({0xff, 0xaa, 0x01, 0x55, 0x66}) + "A",
       escp, {"escp . 01 0a 0a 02 10 00", "skipped 0", "text A"}},
      {"a raster image, as it is", esc + "." + bytes({0, 10, 10, 1, 9, 0}) + "xy" "A", escp,
       {"escp . 00 0a 0a 01 09 00", "skipped 0", "text A"}},
      {"ESC/P 2's extended command", esc + "(c" + bytes({4, 0}) + "wxyz" "A", escp, {"escp ( 63 04 00", "text A"}},
      {"user-defined characters of a 9-pin printer", esc + "&" + bytes({0, 'A', 'B'}) + std::string(24, 'x') + "A", escp,
       {"escp & 00 41 42", "skipped 1", "text A"}},
      {"user-defined characters of a 24-pin printer", esc + "&" + bytes({0, 'A', 'A', 0, 1, 0}) + "xyz" "A", escp,
       {"escp & 00 41 41", "skipped 1", "text A"}, EscpPrinter::lq},
      {"an unknown command: ESC and its byte", esc + bytes({0x99}) + "AB" + esc + esc + "C", escp,
       {"unknown 99", "text AB", "unknown 1b", "text C"}},
      {"a command cut short by the end", "text" + esc + "K" + bytes({200, 0}) + "abc", escp,
       {"text text", "escp K c8 00", "skipped 0"}},
      {"ESC at the very end", "text" + esc, escp, {"text text"}},
      // PCL
      {"reset, orientation, pitch and a symbol set", esc + "E" + esc + "&l1O" + esc + "(s10H" + esc + "(10U" + "T", pcl,
       {"escape E", "pcl &l O 10000", "pcl (s H 100000", "pcl ( U 100000", "text T"}},
      {"combined parameters end at the capital letter", esc + "&l0o6d66P" + "A", pcl,
       {"pcl &l O 0", "pcl &l D 60000", "pcl &l P 660000", "text A"}},
      {"values: signs, decimals past the fourth, none", esc + "&a+5.25C" + esc + "&a-3R" + esc + "(s16.666666H" + esc + "&dD", pcl,
       {"pcl &a C rel 52500", "pcl &a R rel -30000", "pcl (s H 166666", "pcl &d D"}},
      {"a value of any length", esc + "&a" + std::string(1000, '9') + "CA", pcl, {"pcl &a C 1000000000000", "text A"}},
      {"binary data after W, whatever it holds", esc + "*b4W" + esc + "E\r\n" + "A" + esc + "(s3W" + "\x0c\x0a\x0d" + "B", pcl,
       {"skipped 0", "text A", "skipped 1", "text B"}},
      {"a universal exit and the job control lines after it",
       esc + "%-12345X@PJL JOB\r\n\r\n@PJL ENTER LANGUAGE=PCL\n" + esc + "EA", pcl,
       {"pcl % X rel -123450000", "escape E", "text A"}},
      {"a universal exit followed by text", esc + "%-12345XHello", pcl, {"pcl % X rel -123450000", "text Hello"}},
      {"vector graphics up to the return to PCL", esc + "%1BIN;PU;LB\x1b" "x\x03;" + esc + "%0A" + "after", pcl,
       {"pcl % B 10000", "skipped 2", "pcl % A 0", "text after"}},
      {"transparent print data", esc + "&p3X" + "\x1b\x0e!" + "B", pcl, {"transparent 1b0e21", "text B"}},
      {"a parameter that is not one ends the sequence", esc + "&l1 A" + esc + "&l1\rB", pcl, {"text A", "control 0d", "text B"}},
      {"an ESC begins a new sequence", esc + "&l1" + esc + "E" + "A", pcl, {"escape E", "text A"}},
      // The language found from the commands.
      {"ESC E is ESC/P's bold until a command of PCL's own", esc + "E" + esc + "W1A" + esc + "&l0OB", automatic,
       {"escp E", "escp W 31", "text A", "pcl found", "pcl &l O 0", "text B"}},
      {"ESC ( and a digit is PCL", esc + "(10UA", automatic, {"pcl found", "pcl ( U 100000", "text A"}},
      {"ESC ( c is ESC/P 2", esc + "(c" + bytes({1, 0, 9}) + "A", automatic, {"escp ( 63 01 00", "text A"}},
      {"ESC ( s and a number is PCL, ESC ( s and a count ESC/P 2", esc + "(s" + bytes({1, 0, 9}) + "A" + esc + "(s3B", automatic,
       {"escp ( 73 01 00", "text A", "pcl found", "pcl (s B 30000"}},
      {"ESC * and a letter is PCL", esc + "*p10X", automatic, {"pcl found", "pcl *p X 100000"}},
      {"ESC * and a density is ESC/P", esc + "*" + bytes({1, 1, 0, 0}) + "A", automatic, {"escp * 01 01 00", "skipped 0", "text A"}},
      {"ESC & NUL is ESC/P", esc + "&" + bytes({0, 'A', 'A'}) + std::string(12, 'x') + "A", automatic,
       {"escp & 00 41 41", "skipped 1", "text A"}},
      {"ESC % and a number ending in A is PCL", esc + "%0A" + "A", automatic, {"pcl found", "pcl % A 0", "text A"}},
      {"ESC % and a number not ending so is ESC/P", esc + "%1Z", automatic, {"escp % 31", "text Z"}},
      {"a universal exit is PCL", esc + "%-12345X" + esc + "*b2Wzz" + "A", automatic,
       {"pcl found", "pcl % X rel -123450000", "skipped 0", "text A"}},
      {"ESC ) and a letter is not PCL", esc + ")xA", automatic, {"unknown 29", "text xA"}},
  };
  for (const ReadCase& c : cases) {
    // Names the case in a failure message, as EXPECT_EQ goes on to the next case after a mismatch.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.stream, c.language, c.printer), c.parts);
    // The same, one byte at a time.
    EXPECT_EQ(read(c.stream, c.language, c.printer, 1), c.parts);
  }
}

TEST(CommandReader, AStreamInPiecesReadsAsTheWholeStream) {
  // Commands, their parameters and data spliced at random, cut into pieces of every length.
  const std::vector<std::string> parts = {
      esc,        esc + "E",  esc + "&l", esc + "(s", esc + "*b", esc + "%-12345X", "@PJL X\r\n", esc + "%1B", esc + "%0A",
      esc + "&p", "3X",       "W",        "12",       "K",        esc + "K",         esc + "*",   esc + ".",   esc + "D",
      esc + "&",  esc + "(c", "\r\n",     "\f",       "AB",       std::string(1, '\0'), "\x01",  "\xff",      "-",
      ".",        "5",        "0",        "h",        "S",        "\x80",
  };
  // The fixed seed gives the same streams on each run with the same standard library, so a failing
  // round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string stream;
    // Zero is in the range, so empty streams are tried too.
    std::size_t n = std::uniform_int_distribution<std::size_t>(0, 40)(random);
    for (std::size_t i = 0; i < n; ++i) stream += parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(random)];
    // The language changes every round and the printer every three, so six rounds go through the
    // six pairs: round 4 takes language 1 and printer 1.
    auto language = static_cast<PrinterLanguage>(round % 3);
    auto printer = static_cast<EscpPrinter>(round / 3 % 2);
    std::vector<std::string> whole = read(stream, language, printer);
    SCOPED_TRACE(testing::PrintToString(stream));
    // Pieces are 1 to 7 bytes long. As 7 and 6 share no factor, each length meets each pair of
    // language and printer within 42 rounds.
    EXPECT_EQ(read(stream, language, printer, 1 + round % 7), whole);
    // Stops at the first stream that differs, so that one is shown and not a long run of similar
    // ones.
    if (testing::Test::HasFailure()) break;
  }
}
