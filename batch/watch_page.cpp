#include "batch/watch_page.h"

#include <algorithm>

namespace {

// The rows a line takes on a window of `columns`: every character takes one column.
int rows_taken(const std::string& line, int columns) {
  long characters = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return std::max(1, static_cast<int>((characters + columns - 1) / columns));
}

std::string more_lines_note(std::size_t hidden) {
  return "-- " + std::to_string(hidden) + (hidden == 1 ? " more line" : " more lines") +
         " below; a taller window shows them from the next check on --";
}

}  // namespace

std::string watch_page(std::span<const std::string> lines, WindowSize window) {
  std::size_t shown = lines.size();
  if (window.rows > 0 && window.columns > 0) {
    int needed = 0;
    for (const std::string& line : lines) needed += rows_taken(line, window.columns);
    if (needed > window.rows) {
      // The note of what is left out takes the last rows; its count has no more digits than this one.
      int note_rows = rows_taken(more_lines_note(lines.size()), window.columns);
      int used = 0;
      shown = 0;
      while (shown < lines.size() && used + rows_taken(lines[shown], window.columns) + note_rows <= window.rows)
        used += rows_taken(lines[shown++], window.columns);
    }
  }
  std::string page;
  for (std::size_t i = 0; i < shown; ++i) page.append(lines[i]).append("\n");
  if (shown < lines.size()) page.append(more_lines_note(lines.size() - shown)).append("\n");
  return page;
}
