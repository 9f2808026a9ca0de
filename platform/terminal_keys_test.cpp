#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>

#include "platform/screen_model.h"

namespace {

struct KeyCase {
  const char* name;
  bool is_key_code;
  unsigned code;
  std::string expected;
};

}  // namespace

TEST(TerminalKeys, TerminalKeysBecomeDosKeyCodes) {
  using namespace std::string_literals;
  const KeyCase cases[] = {
      {"Up", true, KEY_UP, "\0H"s},         {"Down", true, KEY_DOWN, "\0P"s},
      {"Left", true, KEY_LEFT, "\0K"s},     {"Right", true, KEY_RIGHT, "\0M"s},
      {"PgUp", true, KEY_PPAGE, "\0I"s},    {"PgDn", true, KEY_NPAGE, "\0Q"s},
      {"Home", true, KEY_HOME, "\0G"s},     {"End", true, KEY_END, "\0O"s},
      {"Ins", true, KEY_IC, "\0R"s},        {"Del", true, KEY_DC, "\0S"s},
      {"F1", true, static_cast<unsigned>(KEY_F(1)), "\0;"s},
      {"F7", true, static_cast<unsigned>(KEY_F(7)), "\0A"s},
      {"F10", true, static_cast<unsigned>(KEY_F(10)), "\0D"s},
      {"F11", true, static_cast<unsigned>(KEY_F(11)), "\0\x85"s},
      {"F12", true, static_cast<unsigned>(KEY_F(12)), "\0\x86"s},
      {"Shift-Tab", true, KEY_BTAB, "\0\x0F"s},
      {"keypad Enter", true, KEY_ENTER, "\r"},
      {"Backspace key code", true, KEY_BACKSPACE, "\b"},
      {"keypad corner", true, KEY_A1, "\0G"s},
      {"Shift-F1 has no code", true, static_cast<unsigned>(KEY_F(13)), ""},
      {"mouse has no code", true, KEY_MOUSE, ""},
      {"Enter", false, '\r', "\r"},
      {"line feed for Enter", false, '\n', "\r"},
      {"DEL from Backspace", false, 127, "\b"},
      {"Esc", false, 27, "\x1b"},
      {"Ctrl-A", false, 1, "\x01"},
      {"Ctrl-@", false, 0, "\0\x03"s},
      {"letter", false, 'c', "c"},
      {"e acute", false, 0xE9, "\x82"},
      {"German sharp s", false, 0xDF, "\xE1"},
      {"light shade", false, 0x2591, "\xB0"},
      {"no-break space", false, 0xA0, "\xFF"},
      {"euro sign has no byte", false, 0x20AC, ""},
      {"CJK has no byte", false, 0x4E2D, ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dos_key(c.is_key_code, c.code), c.expected);
  }
}

TEST(TerminalKeys, EveryGlyphTypedGivesItsByteBack) {
  // Byte 0 shows as a blank, the same glyph as byte 32; every other byte has a glyph of its own.
  EXPECT_EQ(cp437_byte_of(cp437_code_point(0)), 32);
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(cp437_byte_of(cp437_code_point(static_cast<std::uint8_t>(b))), b);
  }
}
