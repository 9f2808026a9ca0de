#ifndef TERMINAL_SIZE_NOTICE_H
#define TERMINAL_SIZE_NOTICE_H
// The notice shown in place of the screen in a window too small for 80x25: the window's
// size, what to change and the way out.

#include <string>
#include <vector>

// The notice for a window of `cols` x `rows`, in lines of at most `cols` characters wrapped
// at spaces, and in no more than `rows` lines wherever the words can fit (from 20 x 5, and
// in one row from 80 columns): a shorter wording, or the lines run together, where the full
// one does not fit. In a window smaller still the lines are what the rows and columns hold.
std::vector<std::string> size_notice_lines(int cols, int rows);

#endif
