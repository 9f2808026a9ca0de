#ifndef PLATFORM_COMMAND_LINE_H
#define PLATFORM_COMMAND_LINE_H
// A program's command line, read by the system's option parser (getopt_long): an option by
// its long name, or a beginning of it that names no other, or by its letter; its value after
// "=" or as the next argument; operands where they stand; "--" ends the options. What is
// wrong is said in the same words for every program.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <getopt.h>

// An option a program takes.
struct CommandOption {
  const char* name;  // the long name, without the "--"
  char letter;       // the short name, 0 for none
  bool takes_value;
  int id;            // what the program knows it by
};

// What the reading found next: an option and its value, an operand, or what is wrong.
struct CommandLineItem {
  enum class Kind { option, operand, error };
  Kind kind;
  int id = 0;              // the option's id
  std::string_view value;  // the option's value or the operand: a view of the argument
  std::string error;       // what is wrong: "unknown option --colour", "--today needs a value"
};

// The arguments read in their order. The parser's state is the process's own, so one command
// line is read at a time.
class CommandLine {
 public:
  // Reads the arguments (without the program's name), which must outlive the values given.
  CommandLine(std::span<const std::string_view> arguments, std::span<const CommandOption> options);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // The next option or operand; nothing at the end, and after an error.
  std::optional<CommandLineItem> next();

 private:
  // The argument at index `k` of the parser's vector, from `at` (a pointer into its copy) on.
  std::string_view argument_from(int k, const char* at) const;
  // The option that the parser's result names.
  const CommandOption& option_of(int result) const;
  // What is wrong, after the parser's result for it; `argument` is the one it read from.
  std::string error_for(int result, const char* argument) const;

  std::span<const std::string_view> arguments_;
  std::span<const CommandOption> options_;
  std::string texts_;         // the arguments, each ended by a NUL, as the parser reads them
  std::vector<char*> argv_;   // the program's name, then each argument in texts_
  std::vector<option> long_options_;
  std::string letters_;       // the parser's string of short options
  int operands_from_ = 0;     // after "--": the next operand, an index into argv_
  bool ended_ = false;
};

#endif
