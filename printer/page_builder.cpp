/*
 * Gathers characters into runs of one style and spacing and turns them into finished pages.
 * Characters wait in held_ until print_line trims their runs and moves them into page_, and
 * end_page hands that page to the sink. Held and printed characters count together towards the
 * page limit.
 */
#include "printer/page_builder.h"

#include <utility>

PageBuilder::PageBuilder(std::int64_t width, std::int64_t height, Orientation orientation, PageSink sink)
    : sink_(std::move(sink)) {
  set_page(width, height, orientation);
}

void PageBuilder::set_page(std::int64_t width, std::int64_t height, Orientation orientation) {
  page_.width = width;
  page_.height = height;
  page_.orientation = orientation;
}

void PageBuilder::place(std::int64_t x, std::int64_t y, std::int64_t advance, std::int64_t height,
                        const TextStyle& style, std::uint8_t byte) {
  if (characters() >= page_character_limit) {
    ++page_.characters_left_out;
    return;
  }
  // Once printed here, the earlier part of the line is out of reach of cancel_line.
  if (held_characters_ >= held_character_limit) print_line();
  if (!held_.empty()) {
    // The next character of the same kind on the same line goes on with the run.
    TextRun& last = held_.back();
    // A run at x 0 with advance 1080 and three characters takes only a character at x 3240; an
    // overstrike starts a new run.
    if (last.y == y && last.advance == advance && last.height == height && last.style == style &&
        last.x + advance * static_cast<std::int64_t>(last.text.size()) == x) {
      last.text.push_back(static_cast<char>(byte));
      ++held_characters_;
      return;
    }
  }
  held_.push_back(TextRun{x, y, advance, height, style, std::string(1, static_cast<char>(byte))});
  ++held_characters_;
}

bool PageBuilder::trim(TextRun& run) {
  // Underlined blanks stay, as their line is visible.
  if (run.style.underline) return true;
  std::size_t first = run.text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  std::size_t last = run.text.find_last_not_of(' ');
  // Two leading blanks at advance 1080 move x right by 2160, so the remaining text keeps its
  // place.
  run.x += run.advance * static_cast<std::int64_t>(first);
  run.text = run.text.substr(first, last - first + 1);
  return true;
}

void PageBuilder::print_line() {
  for (TextRun& run : held_) {
    if (!trim(run)) continue;
    // Counted after trimming and before the move empties the run.
    characters_ += run.text.size();
    page_.runs.push_back(std::move(run));
    used_ = true;
  }
  held_.clear();
  held_characters_ = 0;
}

bool PageBuilder::page_used() const {
  if (used_) return true;
  // used_ is set only on printing, so the held runs are searched too.
  for (const TextRun& run : held_)
    if (run.style.underline || run.text.find_first_not_of(' ') != std::string::npos) return true;
  return false;
}

void PageBuilder::cancel_line() {
  held_.clear();
  held_characters_ = 0;
}

void PageBuilder::end_page() {
  print_line();
  PrintedPage done = std::move(page_);
  page_ = PrintedPage{};
  set_page(done.width, done.height, done.orientation);
  characters_ = 0;
  used_ = false;
  // Called last, when the builder already stands at an empty page.
  sink_(std::move(done));
}

void PageBuilder::discard_page() {
  cancel_line();
  page_.runs.clear();
  page_.characters_left_out = 0;
  characters_ = 0;
  used_ = false;
}
