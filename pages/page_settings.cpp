#include "pages/page_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/path_lookup.h"
#include "platform/decimal_setting.h"
#include "platform/environment.h"
#include "platform/quoted_text.h"

namespace {

constexpr double largest_offset_in = 10;
// Plain text on a laser printer begins half an inch below the sheet's top edge.
constexpr double default_top_in = 0.5;

// Room for the hair that rounding leaves, so that a line of exactly the sheet's width fits.
constexpr double fit_tolerance_pt = 1e-6;

// Inches as the setting gives them: a plain decimal number within the largest offset.
std::optional<double> read_inches(const std::string& text) {
  std::optional<double> value = plain_decimal(text);
  if (!value || *value > largest_offset_in) return std::nullopt;
  return value;
}

// Inches as a notice says them: "8", "0.26".
std::string inches_text(double inches) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", inches);
  return text;
}

void note(std::string* problem, const std::string& name, const std::string& value, const char* accepted) {
  if (problem && problem->empty()) *problem = name + "=" + escaped_controls(value) + ": " + accepted;
}

}  // namespace

PageSettings read_page_settings(const std::function<std::string(const std::string&)>& environment,
                                std::string* problem) {
  PageSettings settings;
  if (std::string size = environment("BXQ_PAGE_SIZE"); !size.empty()) {
    for (const PaperSize& paper : paper_sizes)
      if (same_ignoring_case(size, paper.setting)) settings.paper = &paper;
    if (!settings.paper) note(problem, "BXQ_PAGE_SIZE", size, "must be letter, a4 or legal");
  }
  auto offset = [&](const char* name, std::optional<double>& into, std::string& text) {
    std::string value = environment(name);
    if (value.empty()) return;
    into = read_inches(value);
    if (into)
      text = value;
    else
      note(problem, name, value, "must be a number of inches from 0 to 10, with a point as the decimal mark");
  };
  offset("BXQ_PAGE_LEFT", settings.left_in, settings.left_text);
  offset("BXQ_PAGE_TOP", settings.top_in, settings.top_text);
  // A named paper is known now; the printer's own is known when a job is made.
  if (settings.paper && problem && problem->empty()) {
    const PaperSize& paper = *settings.paper;
    *problem = page_fit_problem(settings, paper.width_pt, paper.height_pt, 0, std::string(paper.setting) + " paper");
  }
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
  // A hair's tolerance, so that a sheet that holds a whole number of lines holds them all.
  layout.lines_per_sheet = std::max(1, static_cast<int>(std::floor(room / cell_height_pt + fit_tolerance_pt)));
  return layout;
}

std::string page_fit_problem(const PageSettings& settings, double width_pt, double height_pt, double bottom_margin_pt,
                             std::string_view paper) {
  // The most an offset may be, in whole hundredths of an inch, as the notice says it.
  auto at_most = [](double points) {
    return inches_text(std::floor(points / points_per_inch * 100 + fit_tolerance_pt) / 100);
  };
  PageLayout layout = lay_out_page(settings, width_pt, height_pt, bottom_margin_pt);
  std::string on = " on " + std::string(paper);
  std::string columns = std::to_string(line_columns);
  if (width_pt + fit_tolerance_pt < line_width_pt)
    return "the " + columns + " columns of a line, " + inches_text(line_width_pt / points_per_inch) +
           " inches, are wider than the sheet" + on;
  if (layout.left_pt + line_width_pt > width_pt + fit_tolerance_pt)
    return "BXQ_PAGE_LEFT=" + settings.left_text + ": must be at most " + at_most(width_pt - line_width_pt) + " inches" + on +
           ", so that column " + columns + " lies on the sheet";
  double lowest_top = height_pt - std::max(0.0, bottom_margin_pt) - cell_height_pt;
  if (lowest_top < -fit_tolerance_pt) return "not one line fits above the printer's bottom margin" + on;
  if (layout.top_pt <= lowest_top + fit_tolerance_pt) return "";
  std::string above = bottom_margin_pt > 0 ? " above the printer's bottom margin" : "";
  if (!settings.top_in) return "not one line fits half an inch below the sheet's top edge" + above + on;
  return "BXQ_PAGE_TOP=" + settings.top_text + ": must be at most " + at_most(lowest_top) + " inches" + on +
         ", so that a line lies on the sheet" + above;
}
