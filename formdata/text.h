#ifndef FORMDATA_TEXT_H
#define FORMDATA_TEXT_H
// Reading field texts: numbers, check boxes, trims, upper case and character sets.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_text.h"  // for the trims and the upper case, which the settings share

// The number a text begins with. Skips leading spaces, tabs and line feeds; reads the
// ampersand radix forms (&H hex, &O/&Q or &digits octal, &B binary) or a signed decimal with
// at most one point and an exponent letter E or D; stops at the first character that cannot
// continue the number; 0 when no digit was read. Never fails.
//
// A text of nothing but up to 15 digits, the common field, is read here: it is a whole number
// that a double holds exactly. Any other goes to text_to_number_in_full.
double text_to_number_in_full(std::string_view text);
inline double text_to_number(std::string_view text) {
  if (text.size() > 15) return text_to_number_in_full(text);
  std::uint64_t n = 0;
  for (char c : text) {
    unsigned d = static_cast<unsigned char>(c) - unsigned{'0'};
    if (d > 9) return text_to_number_in_full(text);
    n = n * 10 + d;
  }
  return static_cast<double>(n);
}

// A box is checked when its text is neither empty nor a single space.
bool is_checked(std::string_view text);

// A set of characters, looked up with one test per character; built at compile time from a
// constant text of its characters.
class CharSet {
 public:
  constexpr CharSet(std::string_view chars) {  // NOLINT: a text of characters is a set of them
    for (char c : chars) bits_[byte(c) >> 6] |= std::uint64_t{1} << (byte(c) & 63);
  }
  constexpr CharSet(const char* chars) : CharSet(std::string_view(chars)) {}
  constexpr bool contains(char c) const { return (bits_[byte(c) >> 6] >> (byte(c) & 63)) & 1; }

 private:
  static constexpr unsigned byte(char c) { return static_cast<unsigned char>(c); }
  std::array<std::uint64_t, 4> bits_{};
};

// Whether every character of the text is in the set; true for the empty text.
inline bool consists_of(std::string_view text, const CharSet& set) {
  for (char c : text)
    if (!set.contains(c)) return false;
  return true;
}

#endif
