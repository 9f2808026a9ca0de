#include "print/printer_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

const std::string esc = "\x1b";

struct CommandCase {
  const char* name;
  std::string stream;
  PrinterLanguage language;
  std::string text;
  std::vector<std::string> unknown = {};
};

}  // namespace

TEST(PrinterCommands, CommandsAreLeftOutWholeAndTheTextStays) {
  using enum PrinterLanguage;
  const std::vector<CommandCase> cases = {
      {"plain text and control bytes stay", "A\tB\r\n\fC\b_", automatic, "A\tB\r\n\fC\b_"},
      // ESC/P
      {"reset, bold, pitch and line spacing", esc + "@" + esc + "E" + esc + "M" + esc + "2HI\r\n", escp, "HI\r\n"},
      {"commands with parameter bytes that look like text",
       esc + "-1" + esc + "W1" + esc + "l" + "\x05" + esc + "3" + "\x24" + esc + "$" + bytes({0x10, 0}) + "X", escp, "X"},
      {"space between characters, whose amount could be a letter", esc + " A" + "HI" + esc + " " + bytes({0}) + "!",
       escp, "HI!"},
      {"page length in lines and in inches", esc + "C" + "\x42" + "A" + esc + "C" + bytes({0, 11}) + "B", escp, "AB"},
      {"a bit image: its data, which holds an ESC, is left out",
       esc + "*" + bytes({39, 2, 0}) + "\x1b\x40\x41XYZ" + "after", escp, "after"},
      {"the graphics of ESC K: nL nH bytes", esc + "K" + bytes({3, 0}) + "abc" + "after", escp, "after"},
      {"an ESC/P2 command with its length", esc + "(" + "c" + bytes({4, 0}) + "wxyz" + "after", escp, "after"},
      {"tab stops up to a NUL", esc + "D" + bytes({8, 16, 24, 0}) + "after", escp, "after"},
      {"a raster image, run-length coded",
       esc + "." + bytes({1, 10, 10, 2, 16, 0}) + bytes({0xff, 0xaa, 0x01, 0x55, 0x66}) + "after", escp, "after"},
      {"an unknown command: ESC and its byte are left out and named",
       esc + "\x99" + "AB" + esc + "z" + "C", escp, "ABC", {esc + "\x99", esc + "z"}},
      {"a command cut short at the end", "text" + esc + "K" + bytes({200, 0}) + "abc", escp, "text"},
      {"ESC at the very end", "text" + esc, escp, "text"},
      // PCL
      {"reset, orientation, pitch and a symbol set",
       esc + "E" + esc + "&l0O" + esc + "(s10H" + esc + "(10U" + "Text\r\n", pcl, "Text\r\n"},
      {"combined parameters end at the capital letter", esc + "&l0o6d66P" + "A", pcl, "A"},
      {"binary data after W is left out, whatever it holds",
       esc + "*b4W" + esc + "E\r\n" + "A" + esc + "(s3W" + "\x0c\x0a\x0d" + "B", pcl, "AB"},
      {"a universal exit and the job control lines after it",
       esc + "%-12345X@PJL JOB NAME=\"X\"\r\n@PJL ENTER LANGUAGE=PCL\r\n" + esc + "E" + "A", pcl, "A"},
      {"vector graphics up to the return to PCL",
       esc + "%1B" + "IN;SP1;PU100,100;PD200,200;LBhello\x03;" + esc + "%0A" + "after", pcl, "after"},
      {"transparent print data is printed", esc + "&p3X" + "\x1b\x0e!" + "B", pcl, "\x1b\x0e!B"},
      {"a parameter that is not one ends the command", esc + "&l1" + "\x01" + "A", pcl, "A"},
      // The language found at the first command.
      {"auto: ESC E is PCL", esc + "E" + esc + "&l0O" + "A", automatic, "A"},
      {"auto: ESC @ is ESC/P", esc + "@" + esc + "K" + bytes({2, 0}) + "zz" + "A", automatic, "A"},
      {"auto: a universal exit is PCL", esc + "%-12345X" + esc + "*b2W" + "zz" + "A", automatic, "A"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterText out = strip_printer_commands(c.stream, c.language);
    EXPECT_EQ(out.text, c.text);
    EXPECT_EQ(out.unknown, c.unknown);
  }
}

TEST(PrinterCommands, NoByteOfAnyStreamIsReadPastItsEnd) {
  // Every byte value after ESC, then every length of a stream cut short, in both languages.
  for (PrinterLanguage language : {PrinterLanguage::escp, PrinterLanguage::pcl}) {
    for (int b = 0; b < 256; ++b) {
      std::string stream = esc + static_cast<char>(b) + bytes({0xff, 0xff, 0xff, 0xff, 0x30, 0x57});
      for (std::size_t n = 0; n <= stream.size(); ++n) {
        PrinterText out = strip_printer_commands(std::string_view(stream).substr(0, n), language);
        EXPECT_LE(out.text.size(), n);
      }
    }
  }
}
