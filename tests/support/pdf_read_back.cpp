#include "tests/support/pdf_read_back.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

// Runs a shell command; gives its standard output, and adds its standard error to `errors`.
std::string run(const TempDir& dir, const std::string& command, std::string& errors) {
  std::string out;
  std::string error_file = dir.path() + "/tool-errors";
  FILE* pipe = ::popen((command + " 2>'" + error_file + "'").c_str(), "r");
  if (!pipe) {
    errors += "cannot run: " + command + "\n";
    return out;
  }
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  int status = ::pclose(pipe);
  std::ifstream in(error_file, std::ios::binary);
  errors += std::string(std::istreambuf_iterator<char>(in), {});
  if (status != 0) errors += "status " + std::to_string(status) + " of: " + command + "\n";
  return out;
}

std::string unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                           {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), character);
  return text;
}

}  // namespace

PdfReadBack read_back_pdf(const TempDir& dir, const std::string& pdf, const std::string& name) {
  dir.write(name, pdf);
  std::string file = "'" + dir.path() + "/" + name + "'";
  PdfReadBack back;
  std::string xml = run(dir, "pdftotext -bbox " + file + " -", back.warnings);
  std::regex item(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      back.pages.emplace_back(std::stod(m[1]), std::stod(m[2]));
      continue;
    }
    back.words.push_back({static_cast<int>(back.pages.size()), std::stod(m[3]), std::stod(m[4]), std::stod(m[5]),
                          std::stod(m[6]), unescaped(m[7])});
  }
  back.text = run(dir, "pdftotext -raw -enc UTF-8 " + file + " -", back.warnings);
  back.fonts = run(dir, "pdffonts " + file, back.warnings);
  std::string check = run(dir, "qpdf --check " + file, back.warnings);
  if (check.find("No syntax or stream encoding errors found") == std::string::npos || check.find("WARNING") != std::string::npos)
    back.warnings += check;
  return back;
}

PdfPicture render_pdf(const TempDir& dir, const std::string& pdf, int dpi) {
  dir.write("render.pdf", pdf);
  std::string errors;
  std::string pgm = run(dir, "pdftoppm -gray -singlefile -f 1 -r " + std::to_string(dpi) + " '" + dir.path() + "/render.pdf'", errors);
  PdfPicture picture;
  // A binary greymap: "P5", width, height, the largest value, one white space, the pixels.
  std::istringstream header(pgm);
  std::string magic;
  int largest = 0;
  header >> magic >> picture.width >> picture.height >> largest;
  if (magic != "P5" || !errors.empty()) return {};
  auto start = static_cast<std::size_t>(header.tellg()) + 1;
  picture.pixels.assign(pgm.begin() + static_cast<std::ptrdiff_t>(start), pgm.end());
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) return {};
  return picture;
}
