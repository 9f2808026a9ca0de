#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include "platform/screen_model.h"

namespace {

using namespace std::string_literals;

}  // namespace

TEST(TerminalKeys, ModifiedKeysGiveThePcScanCodes) {
  struct Case {
    const char* name;
    NamedKey key;
    int modifiers;
    std::string expected;
  };
  using namespace modifier;
  const Case cases[] = {
      {"Up", NamedKey::up, none, "\0H"s},
      {"F10", NamedKey::f10, none, "\0D"s},
      {"F12", NamedKey::f12, none, "\0\x86"s},
      {"Shift+F1", NamedKey::f1, shift, "\0\x54"s},
      {"Ctrl+F10", NamedKey::f10, ctrl, "\0\x67"s},
      {"Alt+F1", NamedKey::f1, alt, "\0\x68"s},
      {"Shift+F11", NamedKey::f11, shift, "\0\x87"s},
      {"Alt+F12", NamedKey::f12, alt, "\0\x8c"s},
      {"Ctrl+Up", NamedKey::up, ctrl, "\0\x8d"s},
      {"Ctrl+PgUp", NamedKey::page_up, ctrl, "\0\x84"s},
      {"Ctrl+Del", NamedKey::del, ctrl, "\0\x93"s},
      {"Alt+Home", NamedKey::home, alt, "\0\x97"s},
      {"Alt+Del", NamedKey::del, alt, "\0\xa3"s},
      // A PC keyboard reports Shift with a grey key as the key alone.
      {"Shift+Home", NamedKey::home, shift, "\0G"s},
      // Alt wins over Ctrl, Ctrl over Shift.
      {"Ctrl+Alt+Up", NamedKey::up, ctrl | alt, "\0\x98"s},
      {"Ctrl+Shift+F2", NamedKey::f2, ctrl | shift, "\0\x5f"s},
      {"Meta has no code", NamedKey::up, meta, std::string(unknown_key)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dos_named_key(c.key, c.modifiers), c.expected);
  }
}

TEST(TerminalKeys, AltWithACharacterGivesTheKeysScanCode) {
  const std::pair<char32_t, std::string> cases[] = {
      {'q', "\0\x10"s}, {'p', "\0\x19"s}, {'a', "\0\x1e"s}, {'l', "\0\x26"s}, {'z', "\0\x2c"s},
      {'X', "\0\x2d"s}, {'m', "\0\x32"s}, {'1', "\0\x78"s}, {'0', "\0\x81"s}, {'-', "\0\x82"s},
      {'=', "\0\x83"s}, {'[', std::string(unknown_key)}, {'\r', std::string(unknown_key)},
      {0xE9, std::string(unknown_key)},
  };
  for (const auto& [ch, expected] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(ch));
    EXPECT_EQ(dos_alt_key(ch), expected);
  }
}

TEST(TerminalKeys, TypedCharactersBecomeTheirCodePage437Bytes) {
  const std::pair<char32_t, std::string> cases[] = {
      {'\r', "\r"},       {'\n', "\r"},          {127, "\b"},     {27, "\x1b"},    {1, "\x01"},
      {0, "\0\x03"s},     {'c', "c"},            {0xE9, "\x82"},  {0xDF, "\xE1"},  {0x2591, "\xB0"},
      {0xA0, "\xFF"},     {0x20AC, ""},          {0x4E2D, ""},
  };
  for (const auto& [ch, expected] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(ch));
    EXPECT_EQ(dos_typed_key(ch), expected);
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
