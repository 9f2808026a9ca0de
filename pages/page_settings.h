#ifndef PAGES_PAGE_SETTINGS_H
#define PAGES_PAGE_SETTINGS_H
// The pages drawn for a print queue: the paper (BXQ_PAGE_SIZE) and where the first character
// cell lies on it (BXQ_PAGE_LEFT, BXQ_PAGE_TOP), and the layout of a sheet that follows.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The pitch of the line printer that the pages stand for: characters and lines to the inch.
constexpr double characters_per_inch = 10;
constexpr double lines_per_inch = 6;
// Points (1/72 inch) in an inch, the unit of the pages.
constexpr double points_per_inch = 72;
// A character's cell, from the pitch.
constexpr double cell_width_pt = points_per_inch / characters_per_inch;
constexpr double cell_height_pt = points_per_inch / lines_per_inch;
// A printed line: its columns, and its width.
constexpr int line_columns = 80;
constexpr double line_width_pt = line_columns * cell_width_pt;

// A paper that BXQ_PAGE_SIZE may name: the setting's word, the print system's name of the
// medium, and its size in points.
struct PaperSize {
  std::string_view setting;
  std::string_view media;
  double width_pt;
  double height_pt;
};
inline constexpr std::array<PaperSize, 3> paper_sizes = {{
    {"letter", "na_letter_8.5x11in", 612, 792},
    {"a4", "iso_a4_210x297mm", 595.276, 841.89},
    {"legal", "na_legal_8.5x14in", 612, 1008},
}};
// The paper taken where neither the setting nor the printer names one.
inline constexpr const PaperSize& fallback_paper = paper_sizes[0];

// The settings as given; what is not given is the printer's or the default.
struct PageSettings {
  const PaperSize* paper = nullptr;  // null: the printer's default paper
  std::optional<double> left_in;     // inches from the sheet's left edge to the first column
  std::optional<double> top_in;      // inches from the sheet's top edge to the first line
  std::string left_text, top_text;   // the two offsets as the settings spell them
};

// Reads the three settings through `environment`. A bad value leaves `problem` saying so, as
// "BXQ_NAME=VALUE: what is accepted", and the setting unset; so does an offset that puts the
// cells off the paper that BXQ_PAGE_SIZE names (page_fit_problem).
PageSettings read_page_settings(const std::function<std::string(const std::string&)>& environment,
                                std::string* problem = nullptr);
// The refusal of the first bad page setting in this process's environment, as above; empty
// when they are good or not set.
std::string page_setting_problem();

// A sheet as it is drawn, in points from its top left corner.
struct PageLayout {
  double width_pt = 0;
  double height_pt = 0;
  double left_pt = 0;  // the left edge of column 1
  double top_pt = 0;   // the top edge of line 1
  int lines_per_sheet = 1;
};
// Where the cells lie on a paper of that size: the settings' offsets, else the 80 columns
// centred across the sheet and the first line half an inch from its top, as a laser printer
// sets plain text. A sheet holds the lines that end above the printer's bottom margin, one at least.
PageLayout lay_out_page(const PageSettings& settings, double width_pt, double height_pt, double bottom_margin_pt);
// Whether the cells lie on a paper of that size: column 80 inside the sheet's right edge, and
// line 1 above the printer's bottom margin. Empty when they do, else what puts them off and the
// most the setting may be on `paper` (its name as a notice says it, "letter paper"), as
// "BXQ_PAGE_LEFT=0.6: must be at most 0.5 inches on letter paper, so that column 80 lies on the sheet".
std::string page_fit_problem(const PageSettings& settings, double width_pt, double height_pt, double bottom_margin_pt,
                             std::string_view paper);

#endif
