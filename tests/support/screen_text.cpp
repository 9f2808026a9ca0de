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

std::string row_text(const ScreenModel& screen, int row) {
  std::string out;
  for (int col = 1; col <= screen_cols; ++col) out += cp437_to_utf8(screen.cell(row, col).ch);
  return out;
}

std::string to_text(const ScreenModel& screen) {
  std::string out;
  for (int row = 1; row <= screen_rows; ++row) {
    out += row_text(screen, row);
    if (row < screen_rows) out += '\n';
  }
  return out;
}

namespace {
constexpr char digits32[] = "0123456789abcdefghijklmnopqrstuv";
}

std::string row_foregrounds(const ScreenModel& screen, int row) {
  std::string out;
  for (int col = 1; col <= screen_cols; ++col) out += digits32[screen.cell(row, col).fg & 0x1F];
  return out;
}

std::string row_backgrounds(const ScreenModel& screen, int row) {
  std::string out;
  for (int col = 1; col <= screen_cols; ++col) out += digits32[screen.cell(row, col).bg & 0x07];
  return out;
}
