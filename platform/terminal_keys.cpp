#include "platform/terminal_keys.h"

#include <cstdint>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>

#include "platform/screen_model.h"

namespace {

constexpr char nul = '\0';
constexpr char enter = 13;
constexpr char backspace = 8;
constexpr unsigned delete_char = 127;
constexpr char ctrl_at_scan = 3;

// The scan code of a function or cursor key, 0 when it has none.
int scan_code(unsigned int key) {
  switch (key) {
    case KEY_UP: return 'H';
    case KEY_DOWN: return 'P';
    case KEY_LEFT: return 'K';
    case KEY_RIGHT: return 'M';
    case KEY_PPAGE:
    case KEY_A3: return 'I';
    case KEY_NPAGE:
    case KEY_C3: return 'Q';
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND: return 'G';
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return 'O';
    case KEY_IC: return 'R';
    case KEY_DC: return 'S';
    case KEY_BTAB: return 15;
    default: break;
  }
  if (key >= static_cast<unsigned>(KEY_F(1)) && key <= static_cast<unsigned>(KEY_F(10)))
    return ';' + static_cast<int>(key - KEY_F(1));
  if (key == static_cast<unsigned>(KEY_F(11))) return 133;
  if (key == static_cast<unsigned>(KEY_F(12))) return 134;
  return 0;
}

}  // namespace

int cp437_byte_of(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  // The glyphs of the control range stand for their bytes too, but a NUL would read as the
  // start of an extended key, so byte 0 is never given.
  for (int b = 1; b < 256; ++b)
    if ((b < 32 || b >= 127) && cp437_code_point(static_cast<std::uint8_t>(b)) == ch) return b;
  return -1;
}

std::string dos_key(bool is_key_code, unsigned int code) {
  if (is_key_code) {
    if (code == static_cast<unsigned>(KEY_ENTER)) return std::string(1, enter);
    if (code == static_cast<unsigned>(KEY_BACKSPACE)) return std::string(1, backspace);
    int scan = scan_code(code);
    if (scan == 0) return "";
    return std::string{nul, static_cast<char>(scan)};
  }
  // Terminals send DEL for the Backspace key, and a line feed where Enter is mapped to it.
  if (code == delete_char) return std::string(1, backspace);
  if (code == '\n') return std::string(1, enter);
  if (code == 0) return std::string{nul, ctrl_at_scan};  // Ctrl-@, as the PC keyboard gives it
  if (code < 32) return std::string(1, static_cast<char>(code));
  int b = cp437_byte_of(static_cast<char32_t>(code));
  if (b < 0) return "";
  return std::string(1, static_cast<char>(b));
}
