#ifndef PLATFORM_CP437_H
#define PLATFORM_CP437_H
// Code page 437 as Unicode, and text made safe to send to a terminal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character (UTF-8) that shows code page 437 byte b, control range included.
std::string_view cp437_to_utf8(std::uint8_t b);
// Code point of code page 437 byte b.
char32_t cp437_code_point(std::uint8_t b);

// Bytes of a saved form as a terminal may be sent them: each control character (0 to 31 and
// 127) and each byte from 128 becomes its code page 437 glyph, as the screen shows it.
std::string terminal_safe_text(std::string_view bytes);
// The length of the well-formed UTF-8 sequence at the start of `bytes` (not empty), 0 when
// there is none: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8_sequence_length(std::string_view bytes);
// Whether a UTF-8 sequence is a control of the C1 range, U+0080 to U+009F.
bool is_c1_control(std::string_view sequence);

#endif
