#ifndef PLATFORM_KEYS_H
#define PLATFORM_KEYS_H
// The characters that the keyboard operations give for Esc, Enter and Backspace.

#include <string_view>

namespace key {
constexpr std::string_view esc = "\x1b";
constexpr std::string_view enter = "\r";
constexpr std::string_view backspace = "\b";
}  // namespace key

#endif
