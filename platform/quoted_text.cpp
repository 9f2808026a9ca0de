#include "platform/quoted_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace {

void append_escaped(std::string& out, std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 0x0F];
  }
}

}  // namespace

std::string escaped_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    auto b = static_cast<std::uint8_t>(text[0]);
    std::size_t length = b < 0x80 ? 1 : utf8_sequence_length(text);
    std::string_view character = text.substr(0, length == 0 ? 1 : length);
    if (b < 0x20 || b == 0x7F || length == 0 || is_c1_control(character))
      append_escaped(out, character);
    else
      out.append(character);
    text.remove_prefix(character.size());
  }
  return out;
}
