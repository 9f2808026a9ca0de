#include "printsystem/pdf_pages.h"

#include <hpdf.h>
#include <memory>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace {

// A character of a monospaced font is about 0.6 of the font's size wide (DejaVu Sans Mono's
// a hair more): at this size it fills its cell's width.
constexpr double monospace_advance_em = 0.6;
constexpr double font_size_pt = cell_width_pt / monospace_advance_em;

// The first error the library reported while a document was made; the library is C, so no
// failure may be raised through it.
struct Problem {
  HPDF_STATUS status = HPDF_OK;
};

void note_error(HPDF_STATUS error, HPDF_STATUS, void* data) {
  auto* problem = static_cast<Problem*>(data);
  if (problem->status == HPDF_OK) problem->status = error;
}

[[noreturn]] void raise_for(HPDF_STATUS status) {
  switch (status) {
    case HPDF_FAILD_TO_ALLOC_MEM: throw Failure{failure_code::out_of_memory};
    case HPDF_FILE_OPEN_ERROR:
    case HPDF_FILE_IO_ERROR:
    case HPDF_TTF_INVALID_FOMAT:
    case HPDF_TTF_MISSING_TABLE: throw Failure{failure_code::file_not_found};
    default: throw Failure{failure_code::unlisted};
  }
}

}  // namespace

void require_page_font() {
  if (::access(page_font_file, R_OK) != 0) throw Failure{failure_code::file_not_found};
}

std::string draw_pdf(const std::vector<Sheet>& sheets, const PageLayout& layout) {
  Problem problem;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> doc(HPDF_New(note_error, &problem), HPDF_Free);
  if (!doc) throw Failure{failure_code::out_of_memory};
  HPDF_Doc pdf = doc.get();
  HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
  HPDF_UseUTFEncodings(pdf);
  const char* font_name = HPDF_LoadTTFontFromFile(pdf, page_font_file, HPDF_TRUE);
  HPDF_Font font = font_name ? HPDF_GetFont(pdf, font_name, "UTF-8") : nullptr;
  if (!font) raise_for(problem.status);
  // The baseline lies the height of a capital below the cell's top, so that the top of a
  // capital X is the top of its cell.
  double cap_height = HPDF_Font_GetCapHeight(font) * font_size_pt / 1000;
  if (cap_height <= 0 || cap_height > cell_height_pt) cap_height = 0.73 * font_size_pt;

  for (const Sheet& sheet : sheets) {
    HPDF_Page page = HPDF_AddPage(pdf);
    if (!page) break;
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(layout.width_pt));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(layout.height_pt));
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(font_size_pt));
    auto place = [&](int line, int column, std::uint8_t byte) {
      double x = layout.left_pt + cell_width_pt * (column - 1);
      double y = layout.height_pt - (layout.top_pt + cell_height_pt * (line - 1) + cap_height);
      HPDF_Page_SetTextMatrix(page, 1, 0, 0, 1, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
      HPDF_Page_ShowText(page, std::string(cp437_to_utf8(byte)).c_str());
    };
    for (std::size_t l = 0; l < sheet.lines.size(); ++l) {
      const PrintedLine& printed = sheet.lines[l];
      int line = static_cast<int>(l) + 1;
      for (std::size_t c = 0; c < printed.cells.size(); ++c)
        if (printed.cells[c] != ' ') place(line, static_cast<int>(c) + 1, static_cast<std::uint8_t>(printed.cells[c]));
      for (const auto& [column, byte] : printed.struck_over) place(line, column, byte);
    }
    HPDF_Page_EndText(page);
  }
  if (problem.status == HPDF_OK) HPDF_SaveToStream(pdf);
  if (problem.status != HPDF_OK) raise_for(problem.status);
  std::string bytes(HPDF_GetStreamSize(pdf), '\0');
  auto size = static_cast<HPDF_UINT32>(bytes.size());
  HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  bytes.resize(size);
  if (problem.status != HPDF_OK) raise_for(problem.status);
  return bytes;
}
