#include "formdata/text.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_value(char c, int radix) {
  int v;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else
    return -1;
  return v < radix ? v : -1;
}

double radix_number(std::string_view text, int radix) {
  double value = 0;
  for (char c : text) {
    int d = digit_value(c, radix);
    if (d < 0) break;
    value = value * radix + d;
  }
  return value;
}

// The C locale, so that the decimal point is always a full stop.
locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

double text_to_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  text.remove_prefix(i);
  if (text.empty()) return 0;

  if (text[0] == '&') {
    if (text.size() < 2) return 0;
    char kind = text[1];
    switch (kind) {
      case 'H': case 'h': return radix_number(text.substr(2), 16);
      case 'O': case 'o': case 'Q': case 'q': return radix_number(text.substr(2), 8);
      case 'B': case 'b': return radix_number(text.substr(2), 2);
      default: return radix_number(text.substr(1), 8);
    }
  }

  // Copy what continues the number into a clean text for the library conversion.
  std::string clean;
  std::size_t p = 0;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) clean += text[p++];
  bool digits = false;
  bool point = false;
  for (; p < text.size(); ++p) {
    char c = text[p];
    if (is_digit(c)) {
      digits = true;
      clean += c;
    } else if (c == '.' && !point) {
      point = true;
      clean += c;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
    std::size_t q = p + 1;
    std::string exponent = "e";
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) exponent += text[q++];
    bool exponent_digits = false;
    for (; q < text.size() && is_digit(text[q]); ++q) {
      exponent += text[q];
      exponent_digits = true;
    }
    if (exponent_digits) clean += exponent;
  }
  return strtod_l(clean.c_str(), nullptr, c_locale());
}

bool is_checked(std::string_view text) { return !(text.empty() || text == " "); }

std::string left_trim(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(text.substr(i));
}

std::string right_trim(std::string_view text) {
  std::size_t i = text.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(text.substr(0, i + 1));
}

char to_upper_cp437(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  switch (b) {
    case 132: return static_cast<char>(142);
    case 148: return static_cast<char>(153);
    case 129: return static_cast<char>(154);
    case 130: return static_cast<char>(144);
    case 164: return static_cast<char>(165);
    case 134: return static_cast<char>(143);
    case 135: return static_cast<char>(128);
    default: return c;
  }
}

std::string to_upper_cp437(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = to_upper_cp437(c);
  return out;
}

bool consists_of(std::string_view text, std::string_view set) {
  return text.find_first_not_of(set) == std::string_view::npos;
}
