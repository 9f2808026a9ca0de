#include "print/print_arguments.h"

#include <optional>

const char* const print_usage =
    "usage: bxq-print [-d QUEUE | -o FILE.pdf] [--language auto|escp|pcl] [--wait]\n"
    "                 [FILE]\n"
    "Prints a printer's byte stream (FILE, or standard input) on pages as a line\n"
    "printer of 10 characters and 6 lines to the inch prints it: through the print\n"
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

namespace {

// The printer language that a value of --language names.
std::optional<PrinterLanguage> language_named(std::string_view name) {
  if (name == "auto") return PrinterLanguage::automatic;
  if (name == "escp") return PrinterLanguage::escp;
  if (name == "pcl") return PrinterLanguage::pcl;
  return std::nullopt;
}

}  // namespace

PrintArguments parse_print_arguments(std::span<const std::string_view> arguments) {
  PrintArguments parsed;
  auto fail = [&](std::string why) {
    parsed.action = PrintAction::usage_error;
    parsed.error = std::move(why);
    return parsed;
  };
  bool options_end = false, have_input = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view arg = arguments[i];
    // An option's value: joined by "=" to a long option, or the next argument.
    auto value = [&](std::string_view name, std::string_view& into) {
      if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        into = arg.substr(name.size() + 1);
        return true;
      }
      if (arg != name) return false;
      if (i + 1 >= arguments.size()) return false;
      into = arguments[++i];
      return true;
    };
    std::string_view v;
    if (options_end || arg == "-" || !arg.starts_with('-')) {
      if (have_input) return fail("only one FILE is printed at a time");
      parsed.options.input = std::string(arg);
      have_input = true;
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "-h" || arg == "--help") {
      parsed.action = PrintAction::help;
      return parsed;
    } else if (arg == "--version") {
      parsed.action = PrintAction::version;
      return parsed;
    } else if (arg == "--wait") {
      parsed.options.wait = true;
    } else if (value("-d", v) || value("--destination", v)) {
      if (v.empty()) return fail("-d needs the name of a print queue");
      parsed.options.queue = std::string(v);
    } else if (value("-o", v) || value("--output", v)) {
      if (v.empty()) return fail("-o needs the name of a file");
      parsed.options.pdf_file = std::string(v);
    } else if (value("--language", v)) {
      std::optional<PrinterLanguage> language = language_named(v);
      if (!language) return fail("--language is auto, escp or pcl, not " + std::string(v));
      parsed.options.language = *language;
    } else if (arg == "-d" || arg == "--destination" || arg == "-o" || arg == "--output" || arg == "--language") {
      return fail(std::string(arg) + " needs a value");
    } else {
      return fail("unknown option " + std::string(arg));
    }
  }
  if (!parsed.options.queue.empty() && !parsed.options.pdf_file.empty())
    return fail("-d and -o do not go together: a job is printed or written to a file");
  return parsed;
}
