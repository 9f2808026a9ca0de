#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr CommandOption options[] = {
    {"destination", 'd', true, 1}, {"wait", 0, false, 2},      {"list-messages", 0, false, 3},
    {"list-fields", 0, false, 4},  {"help", 'h', false, 5},    {"today", 0, true, 6},
};

// Everything the reading gives, one item a line: "1=office" for option 1 and its value, "x"
// for an operand, "! what is wrong".
std::string read_all(const std::vector<std::string_view>& arguments) {
  CommandLine line(arguments, options);
  std::string out;
  while (std::optional<CommandLineItem> item = line.next()) {
    switch (item->kind) {
      case CommandLineItem::Kind::option: out += std::to_string(item->id) + "=" + std::string(item->value); break;
      case CommandLineItem::Kind::operand: out += std::string(item->value); break;
      case CommandLineItem::Kind::error: out += "! " + item->error; break;
    }
    out += "\n";
  }
  return out;
}

}  // namespace

TEST(CommandLine, OptionsValuesAndOperandsInTheirOrder) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* items;
  } cases[] = {
      {{}, ""},
      {{"a", "-", "b"}, "a\n-\nb\n"},
      {{"-d", "office", "a"}, "1=office\na\n"},
      {{"-doffice"}, "1=office\n"},
      {{"-d=office"}, "1=office\n"},
      {{"-d", "=office"}, "1==office\n"},
      {{"-d="}, "1=\n"},
      {{"--destination", "office"}, "1=office\n"},
      {{"--destination=office"}, "1=office\n"},
      {{"--destination=a=b"}, "1=a=b\n"},
      {{"--destination="}, "1=\n"},
      {{"--dest", "office"}, "1=office\n"},
      {{"a", "--wait", "b", "--wait"}, "a\n2=\nb\n2=\n"},
      {{"-d", "-h", "-h"}, "1=-h\n5=\n"},
      {{"--today", "--", "x"}, "6=--\nx\n"},
      {{"-hd", "x"}, "5=\n1=x\n"},
      {{"--", "-d", "--wait", "--"}, "-d\n--wait\n--\n"},
      {{"a", "--", "--"}, "a\n--\n"},
      {{"--list-fields", "--list-m"}, "4=\n3=\n"},
      // What is wrong ends the reading.
      {{"--colour", "a"}, "! unknown option --colour\n"},
      {{"--colour=red"}, "! unknown option --colour\n"},
      {{"-x", "a"}, "! unknown option -x\n"},
      {{"-hx", "a"}, "5=\n! unknown option -x\n"},
      {{"-\xc3\xa9"}, "! unknown option -\xc3\xa9\n"},
      {{"a", "-d"}, "a\n! -d needs a value\n"},
      {{"--dest"}, "! --destination needs a value\n"},
      {{"--today"}, "! --today needs a value\n"},
      {{"--wait=yes", "a"}, "! --wait takes no value\n"},
      {{"--wa=yes"}, "! --wait takes no value\n"},
      {{"--list", "a"}, "! ambiguous option --list: --list-messages or --list-fields\n"},
      {{"--=x"}, "! unknown option --\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (std::string_view a : c.arguments) line += " [" + std::string(a) + "]";
    SCOPED_TRACE(line);
    EXPECT_EQ(read_all(c.arguments), c.items);
  }
}

// Operands stay where they are even where the environment asks the parser to stop at the first.
TEST(CommandLine, OperandsBeforeOptionsWhateverTheEnvironment) {
  ::setenv("POSIXLY_CORRECT", "1", 1);
  std::string items = read_all({"a", "--wait", "b"});
  ::unsetenv("POSIXLY_CORRECT");
  EXPECT_EQ(items, "a\n2=\nb\n");
}

// The values and operands are views of the arguments given, not of a copy.
TEST(CommandLine, ValuesViewTheArguments) {
  std::vector<std::string> texts = {"--destination=office", "-dq", "file"};
  std::vector<std::string_view> arguments(texts.begin(), texts.end());
  CommandLine line(arguments, options);
  EXPECT_EQ(line.next()->value.data(), texts[0].data() + 14);
  EXPECT_EQ(line.next()->value.data(), texts[1].data() + 2);
  EXPECT_EQ(line.next()->value.data(), texts[2].data());
  EXPECT_FALSE(line.next().has_value());
}
