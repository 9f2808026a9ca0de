#ifndef PRINT_PRINT_ARGUMENTS_H
#define PRINT_PRINT_ARGUMENTS_H
// The command line of bxq-print: where the stream is printed or written, its printer
// language, and what the program is asked to do.

#include <span>
#include <string>
#include <string_view>

#include "print/printer_commands.h"

struct PrintOptions {
  std::string queue;     // empty: the default destination
  std::string pdf_file;  // set: the PDF goes to this file and nothing is printed
  PrinterLanguage language = PrinterLanguage::automatic;
  bool wait = false;     // wait until the job has been printed
  std::string input = "-";
};

enum class PrintAction { print, help, version, usage_error };

struct PrintArguments {
  PrintAction action = PrintAction::print;
  PrintOptions options;
  std::string error;  // what is wrong, for a usage error
};

// The usage, for --help and after a usage error.
std::string print_usage();

// Reads the command line, without the program name.
PrintArguments parse_print_arguments(std::span<const std::string_view> arguments);

#endif
