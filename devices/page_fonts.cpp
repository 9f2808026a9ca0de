#include "devices/page_fonts.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <new>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace {

template <typename T, void (*destroy)(T*)>
struct Destroy {
  void operator()(T* p) const { destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, Destroy<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Destroy<hb_face_t, hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, Destroy<hb_font_t, hb_font_destroy>>;
using SubsetInput = std::unique_ptr<hb_subset_input_t, Destroy<hb_subset_input_t, hb_subset_input_destroy>>;
using SubsetPlan = std::unique_ptr<hb_subset_plan_t, Destroy<hb_subset_plan_t, hb_subset_plan_destroy>>;

// The tables that a PDF reader draws an embedded TrueType font from; the others (layout,
// names, the character map) a document that names its glyphs by number does not use.
constexpr const char* embedded_tables[] = {"head", "hhea", "maxp", "loca", "glyf", "hmtx", "cvt ", "fpgm", "prep"};

[[noreturn]] void out_of_memory() { throw Failure{failure_code::out_of_memory}; }

// A big-endian number of a table, 0 where the table is too short.
int table_int16(hb_blob_t* table, unsigned offset, bool is_signed = true) {
  unsigned length = 0;
  const char* data = hb_blob_get_data(table, &length);
  if (offset + 2 > length) return 0;
  auto value = static_cast<std::uint16_t>(static_cast<std::uint8_t>(data[offset]) << 8 |
                                          static_cast<std::uint8_t>(data[offset + 1]));
  return is_signed ? static_cast<std::int16_t>(value) : value;
}

}  // namespace

struct PageFace::Handles {
  Blob blob;
  Face face;
  Font font;
};

PageFace::PageFace(TextStyle style) try : handles_(std::make_unique<Handles>()) {
  const char* file = page_font_files[static_cast<std::size_t>(style)];
  if (::access(file, R_OK) != 0) throw Failure{failure_code::file_not_found};
  handles_->blob.reset(hb_blob_create_from_file_or_fail(file));
  if (!handles_->blob) throw Failure{failure_code::file_not_found};
  handles_->face.reset(hb_face_create(handles_->blob.get(), 0));
  if (handles_->face.get() == hb_face_get_empty()) out_of_memory();
  handles_->font.reset(hb_font_create(handles_->face.get()));
  if (handles_->font.get() == hb_font_get_empty()) out_of_memory();
  hb_face_t* face = handles_->face.get();
  hb_font_t* font = handles_->font.get();  // scaled in font units

  for (int byte = 0; byte < 256; ++byte) {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(font, cp437_code_point(static_cast<std::uint8_t>(byte)), &glyph) && glyph <= 0xFFFF)
      glyphs_[static_cast<std::size_t>(byte)] = static_cast<std::uint16_t>(glyph);
  }
  hb_glyph_extents_t capital{};
  if (hb_face_get_glyph_count(face) == 0 || glyphs_['X'] == 0 ||
      !hb_font_get_glyph_extents(font, glyphs_['X'], &capital))
    throw Failure{failure_code::file_not_found};  // not a font with the characters of the pages

  metrics_.units_per_em = static_cast<int>(hb_face_get_upem(face));
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font, &extents);
  metrics_.ascent = extents.ascender;
  metrics_.descent = extents.descender;
  metrics_.capital_height = capital.y_bearing;
  Blob head(hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd')));
  for (unsigned i = 0; i < 4; ++i) metrics_.box[i] = table_int16(head.get(), 36 + 2 * i);
  metrics_.italic_angle = hb_style_get_value(font, HB_STYLE_TAG_SLANT_ANGLE);
  hb_position_t position = 0;
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &position)) metrics_.underline_top = position;
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_UNDERLINE_SIZE, &position))
    metrics_.underline_thickness = position;
  Blob post(hb_face_reference_table(face, HB_TAG('p', 'o', 's', 't')));
  metrics_.fixed_pitch = table_int16(post.get(), 12, false) != 0 || table_int16(post.get(), 14, false) != 0;

  char name[128];
  unsigned length = sizeof name;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name);
  postscript_name_.assign(name, length);
  // A PDF name holds no blank or delimiter; DejaVu's names have none, another face's might.
  for (char& c : postscript_name_)
    if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos) c = '-';
  if (postscript_name_.empty()) postscript_name_ = "DejaVuSansMono";
} catch (const std::bad_alloc&) {
  out_of_memory();
}

PageFace::PageFace(PageFace&&) noexcept = default;
PageFace& PageFace::operator=(PageFace&&) noexcept = default;
PageFace::~PageFace() = default;

int PageFace::advance(std::uint16_t glyph) const { return hb_font_get_glyph_h_advance(handles_->font.get(), glyph); }

std::string PageFace::subset(std::span<const std::uint16_t> glyphs) const try {
  // The subset is made of a face of the embedded tables alone, which spares the subsetter
  // the work of the others (their closure over the glyphs, the character map).
  Face tables(hb_face_builder_create());
  if (tables.get() == hb_face_get_empty()) out_of_memory();
  for (const char* name : embedded_tables) {
    hb_tag_t tag = hb_tag_from_string(name, 4);
    Blob table(hb_face_reference_table(handles_->face.get(), tag));
    if (hb_blob_get_length(table.get()) > 0 && !hb_face_builder_add_table(tables.get(), tag, table.get()))
      out_of_memory();
  }
  SubsetInput input(hb_subset_input_create_or_fail());
  if (!input) out_of_memory();
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  hb_set_t* kept = hb_subset_input_glyph_set(input.get());
  for (std::uint16_t glyph : glyphs) hb_set_add(kept, glyph);
  if (!hb_set_allocation_successful(kept)) out_of_memory();

  SubsetPlan plan(hb_subset_plan_create_or_fail(tables.get(), input.get()));
  if (!plan) out_of_memory();
  Face result(hb_subset_plan_execute_or_fail(plan.get()));
  if (!result) out_of_memory();
  Blob program(hb_face_reference_blob(result.get()));
  unsigned length = 0;
  const char* data = hb_blob_get_data(program.get(), &length);
  if (length == 0) out_of_memory();
  return std::string(data, length);
} catch (const std::bad_alloc&) {
  out_of_memory();
}

const char* missing_page_font() {
  for (const char* file : page_font_files)
    if (::access(file, R_OK) != 0) return file;
  return nullptr;
}
