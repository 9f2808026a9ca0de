#include "terminal/terminal_keys.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace {

constexpr char nul = '\0';
constexpr char enter = 13;
constexpr char backspace = 8;
constexpr char32_t delete_char = 127;
constexpr int ctrl_at_scan = 3;
constexpr int none = 0;  // no PC code for this combination

// The scan codes of a key alone and with Shift, Ctrl or Alt. Shift leaves the grey cursor
// and editing keys as they are, as a PC keyboard reports them.
struct ScanCodes {
  int plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, 22> scan_codes = {{
    {'H', 'H', 141, 152},  // Up
    {'P', 'P', 145, 160},  // Down
    {'K', 'K', 115, 155},  // Left
    {'M', 'M', 116, 157},  // Right
    {'G', 'G', 119, 151},  // Home
    {'O', 'O', 117, 159},  // End
    {'I', 'I', 132, 153},  // PgUp
    {'Q', 'Q', 118, 161},  // PgDn
    {'R', 'R', 146, 162},  // Ins
    {'S', 'S', 147, 163},  // Del
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
}};

// Alt with a letter gives the scan code of the letter's key, row by row of the keyboard.
constexpr std::string_view letter_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr int letter_row_scan[] = {16, 30, 44};
// Alt with 1 to 9 and 0, -, =.
constexpr std::string_view alt_digit_row = "1234567890-=";
constexpr int alt_digit_scan = 120;

std::string extended(int scan) { return std::string{nul, static_cast<char>(scan)}; }

}  // namespace

std::string dos_named_key(NamedKey key, int modifiers) {
  if (modifiers & modifier::meta) return std::string(unknown_key);
  const ScanCodes& codes = scan_codes[static_cast<std::size_t>(key)];
  // As on a PC, Alt wins over Ctrl and Ctrl over Shift.
  int scan = (modifiers & modifier::alt)    ? codes.alt
             : (modifiers & modifier::ctrl) ? codes.ctrl
             : (modifiers & modifier::shift) ? codes.shift
                                             : codes.plain;
  return scan == none ? std::string(unknown_key) : extended(scan);
}

std::string dos_alt_key(char32_t ch) {
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  if (ch < 128) {
    for (std::size_t row = 0; row < 3; ++row) {
      std::size_t at = letter_rows[row].find(static_cast<char>(ch));
      if (at != std::string_view::npos) return extended(letter_row_scan[row] + static_cast<int>(at));
    }
    std::size_t at = alt_digit_row.find(static_cast<char>(ch));
    if (at != std::string_view::npos) return extended(alt_digit_scan + static_cast<int>(at));
  }
  return std::string(unknown_key);
}

int cp437_byte_of(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  // The glyphs of the control range stand for their bytes too, but a NUL would read as the
  // start of an extended key, so byte 0 is never given.
  for (int b = 1; b < 256; ++b)
    if ((b < 32 || b >= 127) && cp437_code_point(static_cast<std::uint8_t>(b)) == ch) return b;
  return -1;
}

std::string dos_typed_key(char32_t ch) {
  // Terminals send DEL for the Backspace key, and a line feed where Enter is mapped to it.
  if (ch == delete_char) return std::string(1, backspace);
  if (ch == '\n') return std::string(1, enter);
  if (ch == 0) return extended(ctrl_at_scan);  // Ctrl-@, as the PC keyboard gives it
  if (ch < 32) return std::string(1, static_cast<char>(ch));
  int b = cp437_byte_of(ch);
  if (b < 0) return "";
  return std::string(1, static_cast<char>(b));
}
