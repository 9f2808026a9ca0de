#include "printsystem/pdf_pages.h"

#include <string_view>

#include "platform/failure.h"

namespace {

// A character of a monospaced font is about 0.6 of the font's size wide (DejaVu Sans Mono's
// a hair more): at this size it fills its cell's width, and each is drawn scaled to its cell.
constexpr double monospace_advance_em = 0.6;
constexpr double font_size_pt = cell_width_pt / monospace_advance_em;
constexpr char blank = ' ';

}  // namespace

void require_page_font() {
  if (missing_page_font()) throw Failure{failure_code::file_not_found};
}

SheetPages::SheetPages(const PageLayout& layout, PdfDocument::Sink sink)
    : layout_(layout), document_(std::move(sink)), capital_height_pt_(document_.capital_height_pt(font_size_pt)) {}

void SheetPages::draw(const Sheet& sheet) {
  document_.begin_page(layout_.width_pt, layout_.height_pt);
  PdfRun run;
  run.advance_pt = cell_width_pt;
  run.size_pt = font_size_pt;
  auto column_x = [&](int column) { return layout_.left_pt + cell_width_pt * (column - 1); };
  for (std::size_t l = 0; l < sheet.lines.size(); ++l) {
    const PrintedLine& printed = sheet.lines[l];
    // The baseline lies the height of a capital below the cell's top, so that the top of a
    // capital X is the top of its cell.
    run.baseline_pt = layout_.top_pt + cell_height_pt * static_cast<double>(l) + capital_height_pt_;
    // The line from its first printed cell to its last is one run; its blanks draw nothing.
    std::string_view cells = printed.cells;
    std::size_t first = cells.find_first_not_of(blank);
    if (first != std::string_view::npos) {
      run.x_pt = column_x(static_cast<int>(first) + 1);
      run.text = cells.substr(first, cells.find_last_not_of(blank) + 1 - first);
      document_.draw(run);
    }
    for (const auto& [column, byte] : printed.struck_over) {
      run.x_pt = column_x(column);
      run.text = std::string_view(reinterpret_cast<const char*>(&byte), 1);
      document_.draw(run);
    }
  }
  document_.end_page();
}

void SheetPages::finish() { document_.finish(); }

void draw_pdf(const std::vector<Sheet>& sheets, const PageLayout& layout, const PdfDocument::Sink& sink) {
  SheetPages pages(layout, sink);
  for (const Sheet& sheet : sheets) pages.draw(sheet);
  pages.finish();
}
