/*
 * Turns the command line into a PrintArguments and supplies the usage text. Splitting the
 * arguments into options, values and operands is left to CommandLine, which works from a table of
 * options; the parser here gives each item its meaning and stops at the first error or request for
 * help or version. What is wrong is returned as text and not printed, so the caller decides where
 * it goes.
 */
#include "print/print_arguments.h"

#include <cstdio>
#include <optional>

#include "pages/page_settings.h"
#include "platform/command_line.h"

// The pitch is taken from the page settings' constants, so the help cannot disagree with the
// pages.
std::string print_usage() {
  // The pitch as the usage says it: "10 characters and 6 lines to the inch".
  auto number = [](double n) {
    // "%g" writes 10.0 as "10". With its six significant digits the longest result, such as
    // "-1.79769e+308", has 13 characters and fits.
    char text[16];
    std::snprintf(text, sizeof text, "%g", n);
    return std::string(text);
  };
  return "usage: bxq-print [-d QUEUE | -o FILE.pdf] [--language auto|escp|pcl] [--wait]\n"
         "                 [FILE]\n"
         "Prints a printer's byte stream (FILE, or standard input) on pages as a line\n"
         "printer of " +
         number(characters_per_inch) + " characters and " + number(lines_per_inch) +
         " lines to the inch prints it: through the print\n"
         "system where bxq prints, or on QUEUE; or writes the PDF to FILE.pdf. The\n"
         "commands of ESC/P and PCL are left out. BXQ_PAGE_SIZE, BXQ_PAGE_LEFT and\n"
         "BXQ_PAGE_TOP set the paper and where the first line and column lie, as for bxq.\n"
         "  -d, --destination QUEUE  the print queue (default: where bxq prints, the\n"
         "                           queue of a cups: setting of the PXCNFG device,\n"
         "                           else the default printer, as lp chooses it)\n"
         "  -o, --output FILE.pdf    write the PDF to a file (- for standard output) and\n"
         "                           print nothing\n"
         "  --language LANGUAGE      the printer language of the stream: auto (the\n"
         "                           default), escp or pcl\n"
         "  --wait                   wait until the job has been printed, and say what\n"
         "                           stops it (BXQ_DEVICE_TIMEOUT: how long a job may not\n"
         "                           get on, default 30 seconds)\n"
         "  -h, --help               show this help\n"
         "  --version                show the version\n"
         "The manual: man bxq-print\n";
}

namespace {

// The printer language that a value of --language names.
std::optional<PrinterLanguage> language_named(std::string_view name) {
  // The names are compared exactly: "PCL" gives nullopt, which the parser reports as a usage
  // error.
  if (name == "auto") return PrinterLanguage::automatic;
  if (name == "escp") return PrinterLanguage::escp;
  if (name == "pcl") return PrinterLanguage::pcl;
  return std::nullopt;
}

}  // namespace

PrintArguments parse_print_arguments(std::span<const std::string_view> arguments) {
  enum Option { destination, output, language, wait, help, version };
  // Each entry has the long name, the short letter (0 for none), whether a value follows, and the
  // id that the switch below receives.
  static constexpr CommandOption options[] = {
      {"destination", 'd', true, destination}, {"output", 'o', true, output}, {"language", 0, true, language},
      {"wait", 0, false, wait},                {"help", 'h', false, help},    {"version", 0, false, version},
  };
  PrintArguments parsed;
  // Options read before the error stay in the result, so `action` has to be looked at before
  // `options`.
  auto fail = [&](std::string why) {
    parsed.action = PrintAction::usage_error;
    parsed.error = std::move(why);
    return parsed;
  };
  // Needed beside `input`, whose default "-" cannot be told from a "-" given as the file.
  bool have_input = false;
  CommandLine line(arguments, options);
  while (std::optional<CommandLineItem> item = line.next()) {
    std::string_view v = item->value;
    if (item->kind == CommandLineItem::Kind::error) return fail(item->error);
    if (item->kind == CommandLineItem::Kind::operand) {
      if (have_input) return fail("only one FILE is printed at a time");
      parsed.options.input = std::string(v);
      have_input = true;
      continue;
    }
    switch (item->id) {
      // Returns at once: later arguments are not looked at, nor is the check of -d against -o
      // made.
      case help: parsed.action = PrintAction::help; return parsed;
      case version: parsed.action = PrintAction::version; return parsed;
      case wait: parsed.options.wait = true; break;
      case destination:
        // An empty name is refused because an empty `queue` means the default destination; "-d="
        // would otherwise print there unnoticed.
        if (v.empty()) return fail("-d needs the name of a print queue");
        parsed.options.queue = std::string(v);
        break;
      case output:
        // Likewise, an empty `pdf_file` means that the job is printed.
        if (v.empty()) return fail("-o needs the name of a file");
        parsed.options.pdf_file = std::string(v);
        break;
      case language: {
        std::optional<PrinterLanguage> named = language_named(v);
        if (!named) return fail("--language is auto, escp or pcl, not " + std::string(v));
        parsed.options.language = *named;
        break;
      }
    }
  }
  // Checked after the loop, so that the order of the two options does not matter. Empty values
  // were refused above, so a field that is not empty was given.
  if (!parsed.options.queue.empty() && !parsed.options.pdf_file.empty())
    return fail("-d and -o do not go together: a job is printed or written to a file");
  return parsed;
}
