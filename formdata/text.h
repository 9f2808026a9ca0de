#ifndef FORMDATA_TEXT_H
#define FORMDATA_TEXT_H
// Reading field texts: numbers, check boxes, trims, upper case and character sets.

#include <string>
#include <string_view>

// The number a text begins with. Skips leading spaces, tabs and line feeds; reads the
// ampersand radix forms (&H hex, &O/&Q or &digits octal, &B binary) or a signed decimal with
// at most one point and an exponent letter E or D; stops at the first character that cannot
// continue the number; 0 when no digit was read. Never fails.
double text_to_number(std::string_view text);

// A box is checked when its text is neither empty nor a single space.
bool is_checked(std::string_view text);

// Removes leading spaces (character 32 only), keeping trailing ones.
std::string left_trim(std::string_view text);
// Removes trailing spaces (character 32 only), keeping leading ones.
std::string right_trim(std::string_view text);

// Upper case: a to z, and the code page 437 letters with capitals (132, 148, 129, 130, 164, 134, 135).
std::string to_upper_cp437(std::string_view text);
char to_upper_cp437(char c);

// Whether every character of the text is in the set; true for the empty text.
bool consists_of(std::string_view text, std::string_view set);

#endif
