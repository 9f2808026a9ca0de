#ifndef PLATFORM_QUOTED_TEXT_H
#define PLATFORM_QUOTED_TEXT_H
// A setting's value or a file name as a message quotes it, so that no byte of it can act on
// the terminal that shows the message.

#include <string>
#include <string_view>

// The text with each control character (0 to 31, 127, and U+0080 to U+009F in UTF-8) and
// each byte that is not part of a UTF-8 character written as \xHH, two lower-case hex digits
// a byte; every other character, the backslash included, stands as it is, so that a text of
// printable characters is quoted unchanged.
std::string escaped_controls(std::string_view text);

#endif
