#ifndef PLATFORM_DOS_TEXT_H
#define PLATFORM_DOS_TEXT_H
// The text helpers that the form's fields and the settings share: trims of blanks and the
// upper case of code page 437.

#include <string>
#include <string_view>

// Removes leading spaces (character 32 only), keeping trailing ones.
std::string left_trim(std::string_view text);
// Removes trailing spaces (character 32 only), keeping leading ones.
std::string right_trim(std::string_view text);

// Upper case: a to z, and the code page 437 letters with capitals (132, 148, 129, 130, 164, 134, 135).
std::string to_upper_cp437(std::string_view text);
char to_upper_cp437(char c);

#endif
