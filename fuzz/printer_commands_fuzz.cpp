// Any bytes as a printer's byte stream, in each printer language: the commands are left out
// without a byte read past the end, and what is left is the stream's own bytes in their order.
// The first byte picks the language.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "print/printer_commands.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "printer_commands_fuzz: %s\n", what);
  std::abort();
}

// Whether `part` can be had from `whole` by leaving bytes out.
bool is_subsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto language = static_cast<PrinterLanguage>(data[0] % 3);
  std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  PrinterText out = strip_printer_commands(stream, language);
  if (out.text.size() > stream.size()) fault("more text than bytes");
  if (!is_subsequence(out.text, stream)) fault("text that the stream does not hold in that order");
  if (out.unknown.size() > stream.size() / 2) fault("more unknown commands than there can be");
  for (const std::string& command : out.unknown)
    if (command.size() != 2 || command[0] != '\x1b') fault("an unknown command that is not ESC and a byte");
  return 0;
}
