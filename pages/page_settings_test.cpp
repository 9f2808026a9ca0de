#include "pages/page_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::function<std::string(const std::string&)> environment_of(std::map<std::string, std::string> values) {
  return [values](const std::string& name) {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  };
}

}  // namespace

TEST(PageSettings, GoodValuesAreReadAsTheySay) {
  std::string problem;
  PageSettings s = read_page_settings(
      environment_of({{"BXQ_PAGE_SIZE", "A4"}, {"BXQ_PAGE_LEFT", "0.25"}, {"BXQ_PAGE_TOP", "1"}}), &problem);
  EXPECT_EQ(problem, "");
  ASSERT_NE(s.paper, nullptr);
  EXPECT_EQ(s.paper->media, "iso_a4_210x297mm");
  EXPECT_EQ(s.left_in, 0.25);
  EXPECT_EQ(s.top_in, 1.0);
  PageSettings none = read_page_settings(environment_of({}), &problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(none.paper, nullptr);
  EXPECT_FALSE(none.left_in);
  EXPECT_FALSE(none.top_in);
  for (const char* size : {"letter", "Legal", "a4"}) EXPECT_NE(read_page_settings(environment_of({{"BXQ_PAGE_SIZE", size}})).paper, nullptr);
  for (const char* inches : {"0", "10", ".5", "3."})
    EXPECT_TRUE(read_page_settings(environment_of({{"BXQ_PAGE_TOP", inches}})).top_in) << inches;
  // Hundreds of digits are read as the number they write: next to nothing is the sheet's edge.
  PageSettings tiny = read_page_settings(environment_of({{"BXQ_PAGE_LEFT", "0." + std::string(330, '0') + "1"}}), &problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(tiny.left_in, 0.0);
}

TEST(PageSettings, BadValuesSayWhatIsAccepted) {
  const std::string inches = ": must be a number of inches from 0 to 10, with a point as the decimal mark";
  const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases = {
      {{{"BXQ_PAGE_SIZE", "a5"}}, "BXQ_PAGE_SIZE=a5: must be letter, a4 or legal"},
      {{{"BXQ_PAGE_SIZE", "letter "}}, "BXQ_PAGE_SIZE=letter : must be letter, a4 or legal"},
      {{{"BXQ_PAGE_LEFT", "0,5"}}, "BXQ_PAGE_LEFT=0,5" + inches},
      {{{"BXQ_PAGE_LEFT", "-1"}}, "BXQ_PAGE_LEFT=-1" + inches},
      {{{"BXQ_PAGE_LEFT", "+1"}}, "BXQ_PAGE_LEFT=+1" + inches},
      {{{"BXQ_PAGE_TOP", "10.5"}}, "BXQ_PAGE_TOP=10.5" + inches},
      {{{"BXQ_PAGE_TOP", "1e0"}}, "BXQ_PAGE_TOP=1e0" + inches},
      {{{"BXQ_PAGE_TOP", "1in"}}, "BXQ_PAGE_TOP=1in" + inches},
      {{{"BXQ_PAGE_TOP", "nan"}}, "BXQ_PAGE_TOP=nan" + inches},
      {{{"BXQ_PAGE_TOP", " 1"}}, "BXQ_PAGE_TOP= 1" + inches},
      {{{"BXQ_PAGE_TOP", "1" + std::string(400, '0')}}, "BXQ_PAGE_TOP=1" + std::string(400, '0') + inches},
      // A value that would act on the terminal that shows the refusal is quoted escaped.
      {{{"BXQ_PAGE_LEFT", "\x1b[?1049h\x1b="}}, "BXQ_PAGE_LEFT=\\x1b[?1049h\\x1b=" + inches},
      {{{"BXQ_PAGE_SIZE", "a4\x07"}}, "BXQ_PAGE_SIZE=a4\\x07: must be letter, a4 or legal"},
  };
  for (const auto& [values, expected] : cases) {
    SCOPED_TRACE(expected);
    std::string problem;
    read_page_settings(environment_of(values), &problem);
    EXPECT_EQ(problem, expected);
  }
}

TEST(PageSettings, LayoutCentresTheLineAndFillsTheSheetDownToThePrintersMargin) {
  PageSettings defaults;
  // Letter paper, 8.5 by 11 inches.
  PageLayout letter = lay_out_page(defaults, 8.5 * points_per_inch, 11 * points_per_inch, 0);
  EXPECT_DOUBLE_EQ(letter.left_pt, (8.5 * points_per_inch - line_columns * cell_width_pt) / 2);
  EXPECT_DOUBLE_EQ(letter.top_pt, 0.5 * points_per_inch);
  EXPECT_EQ(letter.lines_per_sheet, 10.5 * lines_per_inch);  // the lines of the 10.5 inches below
  // Above a quarter-inch margin, the lines of 10.25 inches.
  EXPECT_EQ(lay_out_page(defaults, 612, 792, 0.25 * points_per_inch).lines_per_sheet,
            static_cast<int>(10.25 * lines_per_inch));
  PageSettings given;
  given.left_in = 0.1;
  given.top_in = 0;
  PageLayout set = lay_out_page(given, 612, 792, 0);
  EXPECT_NEAR(set.left_pt, 0.1 * points_per_inch, 1e-9);
  EXPECT_EQ(set.lines_per_sheet, 11 * lines_per_inch);
  given.top_in = 10;
  EXPECT_EQ(lay_out_page(given, 612, 792, 100).lines_per_sheet, 1);  // at least one line
}

TEST(PageSettings, OffsetsThatPutColumn80OrLine1OffTheSheetAreRefused) {
  // At start, on the paper that BXQ_PAGE_SIZE names.
  const std::vector<std::pair<std::map<std::string, std::string>, std::string>> named = {
      {{{"BXQ_PAGE_SIZE", "letter"}, {"BXQ_PAGE_LEFT", "0.5"}}, ""},
      {{{"BXQ_PAGE_SIZE", "letter"}, {"BXQ_PAGE_LEFT", "0.51"}},
       "BXQ_PAGE_LEFT=0.51: must be at most 0.5 inches on letter paper, so that column 80 lies on the sheet"},
      {{{"BXQ_PAGE_SIZE", "A4"}, {"BXQ_PAGE_LEFT", "0.3"}},
       "BXQ_PAGE_LEFT=0.3: must be at most 0.26 inches on a4 paper, so that column 80 lies on the sheet"},
      {{{"BXQ_PAGE_SIZE", "legal"}, {"BXQ_PAGE_LEFT", "0.5"}, {"BXQ_PAGE_TOP", "10"}}, ""},
      {{{"BXQ_PAGE_LEFT", "3"}}, ""},  // the printer's paper is known only when a job is made
  };
  for (const auto& [values, expected] : named) {
    SCOPED_TRACE(expected);
    std::string problem;
    read_page_settings(environment_of(values), &problem);
    EXPECT_EQ(problem, expected);
  }

  // When a job is made, on the printer's own paper and above its bottom margin.
  PageSettings settings;
  const std::string statement = "statement paper";  // 5.5 x 8.5 inches
  EXPECT_EQ(page_fit_problem(settings, 612, 792, 18, "letter paper"), "");
  EXPECT_EQ(page_fit_problem(settings, 396, 612, 0, statement),
            "the 80 columns of a line, 8 inches, are wider than the sheet on statement paper");
  settings.top_in = 10;
  settings.top_text = "10";
  EXPECT_EQ(page_fit_problem(settings, 612, 792, 36, "letter paper"), "");
  EXPECT_EQ(page_fit_problem(settings, 612, 756, 36, "the printer's paper"),
            "BXQ_PAGE_TOP=10: must be at most 9.83 inches on the printer's paper, so that a line lies on the sheet "
            "above the printer's bottom margin");
  settings.top_in.reset();
  EXPECT_EQ(page_fit_problem(settings, 612, 40, 0, "a label"),
            "not one line fits half an inch below the sheet's top edge on a label");
  EXPECT_EQ(page_fit_problem(settings, 612, 40, 30, "a label"),
            "not one line fits above the printer's bottom margin on a label");
}
