#ifndef BATCH_WATCH_PAGE_H
#define BATCH_WATCH_PAGE_H
// The page a watch draws on a terminal: its lines, as many as the window holds, a long line
// taking the rows it wraps onto; when they do not all fit, the last row says how many more
// there are.

#include <span>
#include <string>

#include "files/report_screen.h"

// The lines (UTF-8, safe for the terminal) fitted to the window, each ended by a line feed;
// all of them when the terminal does not tell its size.
std::string watch_page(std::span<const std::string> lines, WindowSize window);

#endif
