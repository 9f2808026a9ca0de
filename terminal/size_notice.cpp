#include "terminal/size_notice.h"

#include <cstddef>
#include <string_view>

#include "platform/screen_model.h"

namespace {

// Keeps the numbers of a size on one line ("80 x 25"); a space elsewhere.
constexpr char unbroken_space = '\x01';

std::string size_text(int cols, int rows) {
  return std::to_string(cols) + unbroken_space + 'x' + unbroken_space + std::to_string(rows);
}

// `text` in lines of at most `width` characters, broken at spaces; a word longer than a line
// is broken where the line ends.
void wrap(std::string_view text, std::size_t width, std::vector<std::string>& lines) {
  std::string line;
  auto put = [&] {
    for (char& c : line)
      if (c == unbroken_space) c = ' ';
    lines.push_back(line);
    line.clear();
  };
  while (!text.empty()) {
    std::size_t end = text.find(' ');
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.size() + 1 + word.size() > width) put();
    if (!line.empty()) line += ' ';
    while (line.size() + word.size() > width) {
      std::size_t room = width - line.size();
      line.append(word.substr(0, room));
      word.remove_prefix(room);
      put();
    }
    line.append(word);
  }
  if (!line.empty()) put();
}

// The sentences wrapped each on lines of their own, or run together in one paragraph.
std::vector<std::string> laid_out(const std::vector<std::string>& sentences, int cols, bool run_together) {
  std::vector<std::string> lines;
  auto width = static_cast<std::size_t>(cols);
  if (!run_together) {
    for (const std::string& s : sentences) wrap(s, width, lines);
    return lines;
  }
  std::string all;
  for (const std::string& s : sentences) all += (all.empty() ? "" : " ") + s;
  wrap(all, width, lines);
  return lines;
}

}  // namespace

std::vector<std::string> size_notice_lines(int cols, int rows) {
  if (cols < 1 || rows < 1) return {};
  bool narrow = cols < screen_cols, short_ = rows < screen_rows;
  std::string change = narrow && short_ ? "wider and taller" : narrow ? "wider" : "taller";
  std::string size = size_text(cols, rows);
  const std::vector<std::string> full = {"BXQ needs a window of " + size_text(screen_cols, screen_rows) + ".", "This one is " + size + ".",
                                         "Please make it " + change + ".", "Or press Esc to end BXQ."};
  const std::vector<std::string> brief = {"BXQ needs " + size_text(screen_cols, screen_rows) + ".", "This one is " + size + ".",
                                          "Make it " + change + ".", "Esc ends BXQ."};
  std::vector<std::string> lines;
  for (const auto* wording : {&full, &brief})
    for (bool run_together : {false, true}) {
      lines = laid_out(*wording, cols, run_together);
      if (lines.size() <= static_cast<std::size_t>(rows)) return lines;
    }
  lines.resize(static_cast<std::size_t>(rows));
  return lines;
}
