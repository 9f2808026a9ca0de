// Any bytes as a printer's byte stream through the printer model, whole and in pieces of
// varying length: both give the same pages and the same report. Every run has characters,
// a height and an advance that is not negative; no more characters print than the stream
// has bytes, nor more pages come than it has bytes and one; what the model holds stays
// within one page.
//
// Input: one byte for the language (automatic, ESC/P, PCL), the ESC/P printer and the
// automatic carriage return, one for the lines per sheet, then the stream.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "printer/printer_model.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "printer_model_fuzz: %s\n", what);
  std::abort();
}

struct Printed {
  std::vector<PrintedPage> pages;
  JobReport report;
};

// The pages of the stream fed in pieces whose lengths come from `seed`; 0 feeds it whole.
Printed print(std::string_view stream, const SheetLayout& layout, const PrinterSettings& settings, std::uint32_t seed) {
  Printed out;
  PrinterModel model(layout, settings, [&](PrintedPage&& page) { out.pages.push_back(std::move(page)); });
  while (!stream.empty()) {
    std::size_t n = stream.size();
    if (seed != 0) {
      seed = seed * 1103515245u + 12345u;
      n = std::min<std::size_t>(n, 1 + (seed >> 16) % 13);
    }
    model.feed(stream.substr(0, n));
    if (model.characters_held() > page_character_limit) fault("more held than a page");
    stream.remove_prefix(n);
  }
  out.report = model.finish();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  PrinterSettings settings{static_cast<PrinterLanguage>(data[0] % 3), static_cast<EscpPrinter>(data[0] / 3 % 2),
                           static_cast<AutoReturn>(data[0] / 6 % 3)};
  SheetLayout layout{units_per_inch * 17 / 2, units_per_inch * 11, units_per_inch / 4, units_per_inch / 2,
                     1 + data[1] % 72};
  std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

  Printed whole = print(stream, layout, settings, 0);
  std::size_t characters = 0;
  for (const PrintedPage& page : whole.pages) {
    if (page.width <= 0 || page.height <= 0) fault("a page without a size");
    for (const TextRun& run : page.runs) {
      if (run.text.empty()) fault("a run without characters");
      if (run.height <= 0 || run.advance < 0) fault("a run without a height, or going backwards");
      characters += run.text.size();
    }
  }
  if (characters > stream.size()) fault("more characters than bytes");
  if (whole.pages.size() > stream.size() + 1) fault("more pages than bytes");
  if (whole.report.language == PrinterLanguage::automatic) fault("a job read in no language");
  if (whole.report.unknown_commands.size() > 256) fault("an unknown command named twice");

  Printed pieces = print(stream, layout, settings, static_cast<std::uint32_t>(size) | 1u);
  if (pieces.pages != whole.pages) fault("pieces of other lengths gave other pages");
  if (pieces.report.skipped != whole.report.skipped || pieces.report.unknown_commands != whole.report.unknown_commands ||
      pieces.report.language != whole.report.language)
    fault("pieces of other lengths gave another report");
  return 0;
}
