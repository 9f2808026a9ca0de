#include "devices/page_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/environment.h"

namespace {

constexpr double largest_offset_in = 10;
// Plain text on a laser printer begins half an inch below the sheet's top edge.
constexpr double default_top_in = 0.5;

bool same_word(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return (x >= 'A' && x <= 'Z' ? x + 32 : x) == y; });
}

// Inches as the setting gives them: a number with a point as the decimal mark in every
// language, no sign, within the largest offset.
std::optional<double> read_inches(const std::string& text) {
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, err] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (err != std::errc{} || stop != end || !std::isfinite(value) || value > largest_offset_in) return std::nullopt;
  return value;
}

void note(std::string* problem, const std::string& name, const std::string& value, const char* accepted) {
  if (problem && problem->empty()) *problem = name + "=" + value + ": " + accepted;
}

}  // namespace

PageSettings read_page_settings(const std::function<std::string(const std::string&)>& environment,
                                std::string* problem) {
  PageSettings settings;
  if (std::string size = environment("BXQ_PAGE_SIZE"); !size.empty()) {
    for (const PaperSize& paper : paper_sizes)
      if (same_word(size, paper.setting)) settings.paper = &paper;
    if (!settings.paper) note(problem, "BXQ_PAGE_SIZE", size, "must be letter, a4 or legal");
  }
  auto offset = [&](const char* name, std::optional<double>& into) {
    std::string value = environment(name);
    if (value.empty()) return;
    into = read_inches(value);
    if (!into) note(problem, name, value, "must be a number of inches from 0 to 10, with a point as the decimal mark");
  };
  offset("BXQ_PAGE_LEFT", settings.left_in);
  offset("BXQ_PAGE_TOP", settings.top_in);
  return settings;
}

std::string page_setting_problem() {
  std::string problem;
  read_page_settings(environment_value, &problem);
  return problem;
}

PageLayout lay_out_page(const PageSettings& settings, double width_pt, double height_pt, double bottom_margin_pt) {
  PageLayout layout;
  layout.width_pt = width_pt;
  layout.height_pt = height_pt;
  layout.left_pt = settings.left_in ? *settings.left_in * points_per_inch : std::max(0.0, (width_pt - line_width_pt) / 2);
  layout.top_pt = settings.top_in.value_or(default_top_in) * points_per_inch;
  double room = height_pt - std::max(0.0, bottom_margin_pt) - layout.top_pt;
  // A hair's tolerance, so that a sheet of exactly 66 lines holds them all.
  layout.lines_per_sheet = std::max(1, static_cast<int>(std::floor(room / cell_height_pt + 1e-6)));
  return layout;
}
