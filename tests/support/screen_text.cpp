#include "tests/support/screen_text.h"

std::string cells(const ScreenModel& screen, int row, int col, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += static_cast<char>(screen.cell(row, col + static_cast<int>(i)).ch);
  return out;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string snapshot_row(std::string_view snapshot, int r) {
  std::size_t start = 0;
  for (int i = 1; i < r; ++i) {
    start = snapshot.find('\n', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  return std::string(snapshot.substr(start, snapshot.find('\n', start) - start));
}

std::string framed(int col, std::string_view text) {
  std::string inside(72, ' ');
  inside.replace(static_cast<std::size_t>(col - 5), text.size(), text);
  inside.resize(72);
  return "║░ │" + inside + "│ ░║";
}
