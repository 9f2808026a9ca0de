#ifndef TERMINAL_TERMINAL_KEYS_H
#define TERMINAL_TERMINAL_KEYS_H
// What the keys of a PC keyboard give as DOS keys: a character of code page 437, or a NUL and
// the scan code of an extended key, also with Shift, Ctrl or Alt held. The table of the
// scan codes is in terminal_keys.cpp.

#include <string>
#include <string_view>

// The cursor, editing and function keys that have scan codes of their own.
enum class NamedKey { up, down, left, right, home, end, page_up, page_down, insert, del,
                      f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12 };

// Modifiers as terminals encode them after a key's number (xterm's 2 to 8), less one.
namespace modifier {
constexpr int none = 0;
constexpr int shift = 1;
constexpr int alt = 2;
constexpr int ctrl = 4;
constexpr int meta = 8;
}  // namespace modifier

// The extended key for a key press that has no PC code: a sequence we do not know, one cut
// short, keypad 5 without a digit, a modified key a PC keyboard does not report. No screen
// offers its scan code, so each answers it as any extended key it does not offer.
constexpr std::string_view unknown_key{"\0\xff", 2};

// Shift+Tab, the one extended key of the typing keys.
constexpr std::string_view shift_tab_key{"\0\x0f", 2};

// The DOS key of a cursor, editing or function key with `modifiers` held; the unknown key
// where a PC keyboard has no code for that combination.
std::string dos_named_key(NamedKey key, int modifiers);

// The DOS key of Alt with a typed character (a letter in either case, a digit, - or =); the
// unknown key for any other character.
std::string dos_alt_key(char32_t ch);

// The DOS key of a typed Unicode character; empty for one that code page 437 lacks.
std::string dos_typed_key(char32_t ch);

// The code page 437 byte of a typed Unicode character, or -1 when it has none.
int cp437_byte_of(char32_t ch);

#endif
