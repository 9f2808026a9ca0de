#ifndef PLATFORM_DECIMAL_SETTING_H
#define PLATFORM_DECIMAL_SETTING_H
// A number in a setting, written as people write one in every language's settings alike.

#include <optional>
#include <string_view>

// The value of digits with at most one point as the decimal mark, and at least one digit: no
// sign, blank, exponent or other character. It is read exactly, however many digits it has:
// the nearest double, 0 for a value too small for one and infinity for one too large, so that
// a bound compares with it as with the number written. Nothing for any other text.
std::optional<double> plain_decimal(std::string_view text);

#endif
