#ifndef TESTS_SUPPORT_SCREEN_TEXT_H
#define TESTS_SUPPORT_SCREEN_TEXT_H
// Reading the screen model back, and spelling out the rows a test expects.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen_model.h"

// The code page 437 bytes of `length` cells of a row, from a column on.
std::string cells(const ScreenModel& screen, int row, int col, std::size_t length);
// A text `n` times over.
std::string repeat(std::string_view s, int n);
// Row `r` (from 1) of a screen snapshot as the scripted platform records it, one row a line;
// empty past the last row.
std::string snapshot_row(std::string_view snapshot, int r);
// A row inside the frame, as UTF-8, with a text starting at a column (5 to 76).
std::string framed(int col, std::string_view text);

#endif
