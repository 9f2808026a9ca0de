#ifndef SCREENS_FRAME_H
#define SCREENS_FRAME_H
// The full-screen frame with the package title, the shaded inner box, the beep and the error tone.

#include <string>
#include <string_view>

class Platform;

// Overwrites rows 1 to 24 with the frame; leaves the colours at 7 on 0.
void draw_frame(Platform& io);
// The shaded box over rows 6 to 19, columns 3 to 78, in the current colours.
void draw_box(Platform& io);
// The short tone (196 Hz, 2 ticks), silent when the options are exactly "NOBEEP".
void beep(Platform& io, const std::string& options);
// The long tone (196 Hz, 6 ticks), silent when the options are exactly "NOBEEP".
void error_tone(Platform& io, const std::string& options);
// Clears a row inside the frame: 70 spaces from column 6.
void clear_frame_row(Platform& io, int row);
// Moves to a row and column and writes a text there.
void write_at(Platform& io, int row, int col, std::string_view text);
// Writes a text at a row and column and ends the line: the cursor goes to column 1 of the
// next row, and the screen scrolls up when that was row 25.
void write_line_at(Platform& io, int row, int col, std::string_view text);

#endif
