#include "printsystem/pdf_document.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "printsystem/pdf_face_font.h"
#include "printsystem/pdf_objects.h"
#include "printsystem/pdf_syntax.h"

// The document's objects: 1 the catalog, 2 the root of the page tree, 3 the resources every
// page shares (the fonts), written at the finish, when the fonts are known. Before them, a
// section of pages at a time: a node of the page tree and its pages, each page its content
// stream and its page object.

namespace {

constexpr std::uint32_t catalog_object = 1, page_tree_object = 2, resources_object = 3, reserved_objects = 3;
constexpr std::size_t pages_per_section = 1024;
// A run's scale multiplies the width of a whole line, and is written finer than a position.
constexpr int scale_decimals = 9;

[[noreturn]] void out_of_memory() { throw Failure{failure_code::out_of_memory}; }

// The name by which a page's content sets the font of a style.
std::string font_name(std::size_t style) { return "/F" + std::to_string(style); }

}  // namespace

struct PdfDocument::State {
  State(Sink sink, const FaceFiles& face_files) : objects(std::move(sink), reserved_objects), files(face_files) {}

  PdfObjects objects;
  FaceFiles files;
  std::array<std::optional<PageFace>, face_style_count> faces;  // loaded when first drawn in
  std::array<std::array<bool, 256>, face_style_count> drawn{};  // the bytes drawn in each style
  // A character's width in each face's font, and how far each byte's glyph is from it.
  std::array<double, face_style_count> width{};
  std::array<std::array<double, 256>, face_style_count> width_error{};

  std::uint32_t section_node = 0;  // the page tree node of the section's pages
  std::vector<std::uint32_t> section_pages;
  std::vector<std::uint32_t> section_nodes;  // one a section, for the root of the page tree
  std::uint64_t page_count = 0;

  bool in_page = false;
  double page_width = 0, page_height = 0;
  int page_font = -1;  // the style the page's text was last set in
  std::string content;
  bool finished = false;

  const PageFace& face(std::size_t style) {
    if (!faces[style]) {
      const PageFace& loaded = faces[style].emplace(files[style]);
      width[style] = character_width(loaded);
      for (int byte = 0; byte < 256; ++byte)
        width_error[style][static_cast<std::size_t>(byte)] =
            declared_width(loaded, static_cast<std::uint8_t>(byte)) - width[style];
    }
    return *faces[style];
  }

  void write_page() {
    if (section_pages.empty()) section_node = objects.new_object();
    std::uint32_t contents = objects.new_object(), page = objects.new_object();
    objects.write_stream(contents, content);
    std::string body = "<< /Type /Page /Parent ";
    append_pdf_reference(body, section_node);
    body += " /MediaBox [0 0 ";
    append_pdf_number(body, page_width);
    body += ' ';
    append_pdf_number(body, page_height);
    body += "] /Resources ";
    append_pdf_reference(body, resources_object);
    body += " /Contents ";
    append_pdf_reference(body, contents);
    body += " >>";
    objects.write_object(page, body);
    section_pages.push_back(page);
    ++page_count;
  }

  void write_section_node() {
    if (section_pages.empty()) return;
    std::string body = "<< /Type /Pages /Parent ";
    append_pdf_reference(body, page_tree_object);
    body += " /Count ";
    append_pdf_integer(body, section_pages.size());
    body += " /Kids [";
    for (std::uint32_t page : section_pages) {
      append_pdf_reference(body, page);
      body += ' ';
    }
    body += "] >>";
    objects.write_object(section_node, body);
    section_nodes.push_back(section_node);
    section_pages.clear();
  }

  void write_last_objects() {
    write_section_node();
    std::string fonts;
    for (std::size_t style = 0; style < face_style_count; ++style) {
      if (std::find(drawn[style].begin(), drawn[style].end(), true) == drawn[style].end()) continue;
      std::uint32_t font = objects.new_object();
      auto s = static_cast<FaceStyle>(style);
      write_face_font(objects, font, *faces[style], s == FaceStyle::bold || s == FaceStyle::bold_italic, drawn[style]);
      fonts += font_name(style) + ' ';
      append_pdf_reference(fonts, font);
      fonts += ' ';
    }
    objects.write_object(resources_object, "<< /Font << " + fonts + ">> >>");
    std::string tree = "<< /Type /Pages /Count ";
    append_pdf_integer(tree, page_count);
    tree += " /Kids [";
    for (std::uint32_t node : section_nodes) {
      append_pdf_reference(tree, node);
      tree += ' ';
    }
    tree += "] >>";
    objects.write_object(page_tree_object, tree);
    std::string catalog = "<< /Type /Catalog /Pages ";
    append_pdf_reference(catalog, page_tree_object);
    objects.write_object(catalog_object, catalog + " >>");
    objects.end_section(true);
  }
};

PdfDocument::PdfDocument(Sink sink, const FaceFiles& faces) try
    : state_(std::make_unique<State>(std::move(sink), faces)) {
  // Every face is there to be read before a page is drawn; the regular one gives the metrics
  // of the pages, the others are loaded when a run first needs them.
  if (missing_page_font(faces)) throw Failure{failure_code::file_not_found};
  state_->face(static_cast<std::size_t>(FaceStyle::regular));
} catch (const std::bad_alloc&) {
  out_of_memory();
}

PdfDocument::~PdfDocument() = default;

double PdfDocument::capital_height_pt(double size_pt) const {
  const PageFace& face = *state_->faces[static_cast<std::size_t>(FaceStyle::regular)];
  return size_pt * face.capital_height() / face.metrics().units_per_em;
}

void PdfDocument::begin_page(double width_pt, double height_pt) {
  State& s = *state_;
  assert(!s.in_page && !s.finished);
  s.in_page = true;
  s.page_width = width_pt;
  s.page_height = height_pt;
  s.page_font = -1;
  s.content.clear();
}

void PdfDocument::draw(const PdfRun& run) try {
  State& s = *state_;
  assert(s.in_page);
  if (run.text.empty()) return;
  auto style = static_cast<std::size_t>(run.style);
  const PageFace& face = s.face(style);
  std::string& c = s.content;
  double y = s.page_height - run.baseline_pt;
  c += "BT\n";
  if (s.page_font != static_cast<int>(style)) {
    c += font_name(style) + " 1 Tf\n";
    s.page_font = static_cast<int>(style);
  }
  // The face is scaled across so that each character takes exactly the run's advance.
  append_pdf_number(c, run.advance_pt * 1000 / s.width[style], scale_decimals);
  c += " 0 0 ";
  append_pdf_number(c, run.size_pt);
  c += ' ';
  append_pdf_number(c, run.x_pt);
  c += ' ';
  append_pdf_number(c, y);
  c += " Tm\n";
  bool uniform = true;
  for (char ch : run.text) {
    auto byte = static_cast<std::uint8_t>(ch);
    s.drawn[style][byte] = true;
    if (s.width_error[style][byte] != 0) uniform = false;
  }
  // The font's codes are the code page's bytes.
  if (uniform) {
    c += '(';
    append_pdf_literal(c, run.text);
    c += ")Tj\n";
  } else {
    // A glyph of another width is followed by the step that brings the next to its place.
    c += "[(";
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      append_pdf_literal(c, run.text.substr(i, 1));
      if (double error = s.width_error[style][static_cast<std::uint8_t>(run.text[i])]; error != 0) {
        c += ')';
        append_pdf_number(c, error);
        c += '(';
      }
    }
    c += ")]TJ\n";
  }
  c += "ET\n";
  if (run.underline) {
    const FontMetrics& m = face.metrics();
    double top = y + run.size_pt * m.underline_top / m.units_per_em;
    double thickness = run.size_pt * m.underline_thickness / m.units_per_em;
    append_pdf_number(c, run.x_pt);
    c += ' ';
    append_pdf_number(c, top - thickness);
    c += ' ';
    append_pdf_number(c, run.advance_pt * static_cast<double>(run.text.size()));
    c += ' ';
    append_pdf_number(c, thickness);
    c += " re f\n";
  }
} catch (const std::bad_alloc&) {
  out_of_memory();
}

void PdfDocument::end_page() {
  State& s = *state_;
  assert(s.in_page);
  try {
    s.write_page();
    s.in_page = false;
    if (s.section_pages.size() == pages_per_section) {
      s.write_section_node();
      s.objects.end_section(false);
    }
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
  s.objects.flush();
}

void PdfDocument::finish() {
  State& s = *state_;
  assert(!s.in_page && !s.finished && s.page_count > 0);
  try {
    s.write_last_objects();
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
  s.objects.flush();
  s.finished = true;
}
