#ifndef PLATFORM_TERMINAL_KEYS_H
#define PLATFORM_TERMINAL_KEYS_H
// Keys as the terminal library reports them, turned into DOS key codes: a character of code
// page 437, or a NUL and the scan code of an extended key.

#include <string>

// The DOS key for what the terminal library read: `is_key_code` tells a function or cursor
// key code from a typed character. Empty for a key that has no DOS code.
std::string dos_key(bool is_key_code, unsigned int code);

// The code page 437 byte of a typed Unicode character, or -1 when it has none.
int cp437_byte_of(char32_t ch);

#endif
