#ifndef TESTS_SUPPORT_SCREEN_TEXT_H
#define TESTS_SUPPORT_SCREEN_TEXT_H
// Reading the screen model back, and spelling out the rows a test expects.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen_model.h"

// The code page 437 bytes of `length` cells of a row, from a column on.
std::string cells(const ScreenModel& screen, int row, int col, std::size_t length);
// The screen as 25 lines of 80 characters, UTF-8, joined by line feeds.
std::string to_text(const ScreenModel& screen);
// One row as 80 characters, UTF-8.
std::string row_text(const ScreenModel& screen, int row);
// The colours of one row, a character per cell: foregrounds as 0-9a-v (0..31), backgrounds 0-7.
std::string row_foregrounds(const ScreenModel& screen, int row);
std::string row_backgrounds(const ScreenModel& screen, int row);
// A text `n` times over.
std::string repeat(std::string_view s, int n);
// Row `r` (from 1) of a screen snapshot as the scripted platform records it, one row a line;
// empty past the last row.
std::string snapshot_row(std::string_view snapshot, int r);
// A row inside the frame, as UTF-8, with a text starting at a column (5 to 76).
std::string framed(int col, std::string_view text);

#endif
