#include "tests/support/golden_screen.h"

#include "tests/support/screen_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view update_variable = "BXQ_GOLDEN_UPDATE";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a line of a golden file holds, for the report of a difference.
std::string line_name(std::size_t i) {
  const std::size_t rows = screen_rows;
  if (i < rows) return "row " + std::to_string(i + 1);
  if (i > rows && i <= 2 * rows) return "colours of row " + std::to_string(i - rows);
  return "line " + std::to_string(i + 1);
}

bool updating() {
  const char* value = std::getenv(update_variable.data());
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

std::string golden_text(const ScreenModel& screen) {
  std::string out = to_text(screen) + "\ncolours\n";
  for (int row = 1; row <= screen_rows; ++row)
    out += row_foregrounds(screen, row) + " " + row_backgrounds(screen, row) + "\n";
  out += "cursor at row " + std::to_string(screen.cursor_row()) + ", column " + std::to_string(screen.cursor_col()) +
         "; colours " + std::to_string(screen.foreground()) + " on " + std::to_string(screen.background()) + "\n";
  return out;
}

std::string golden_screen_difference(const ScreenModel& screen, const std::string& path) {
  const std::filesystem::path file = std::filesystem::path(BXQ_SOURCE_DIR) / path;
  const std::string shown = golden_text(screen);
  if (updating()) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << shown;
    std::cerr << "rewrote " << path << "\n";
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return "no golden file " + path + " (" + std::string(update_variable) + "=1 writes it from the screen)";
  std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (golden == shown) return {};

  std::vector<std::string> want = lines_of(golden), got = lines_of(shown);
  std::string out = "the screen differs from " + path + " (" + std::string(update_variable) + "=1 rewrites it):\n";
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string_view w = i < want.size() ? std::string_view(want[i]) : "(no line)";
    std::string_view g = i < got.size() ? std::string_view(got[i]) : "(no line)";
    if (w == g) continue;
    out += line_name(i) + "\n  golden: " + std::string(w) + "\n  screen: " + std::string(g) + "\n";
  }
  return out;
}
