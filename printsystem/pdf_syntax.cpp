#include "printsystem/pdf_syntax.h"

#include <charconv>

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

}  // namespace

void append_pdf_number(std::string& out, double value, int decimals) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out += '0';  // beyond any page: no caller gives one
    return;
  }
  char* last = end;
  if (decimals > 0) {
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
  }
  if (last - text == 2 && text[0] == '-' && text[1] == '0') {
    out += '0';  // no negative zero
    return;
  }
  out.append(text, last);
}

void append_pdf_integer(std::string& out, std::uint64_t value) {
  char text[24];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  out.append(text, end);
}

void append_pdf_reference(std::string& out, std::uint32_t object) {
  append_pdf_integer(out, object);
  out += " 0 R";
}

void append_pdf_literal(std::string& out, std::string_view bytes) {
  // The delimiters are escaped, and so are the line ends, which a reader would take for LF
  // whatever they were; every other byte stands for itself.
  for (char b : bytes) {
    switch (b) {
      case '(':
      case ')':
      case '\\':
        out += '\\';
        out += b;
        break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += b;
    }
  }
}

void append_pdf_hex2(std::string& out, unsigned value) {
  out += hex_digits[(value >> 4) & 15];
  out += hex_digits[value & 15];
}

void append_pdf_hex4(std::string& out, unsigned value) {
  append_pdf_hex2(out, (value >> 8) & 0xFF);
  append_pdf_hex2(out, value & 0xFF);
}
