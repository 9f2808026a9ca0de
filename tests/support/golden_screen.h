#ifndef TESTS_SUPPORT_GOLDEN_SCREEN_H
#define TESTS_SUPPORT_GOLDEN_SCREEN_H
// Golden screens: a screen as text, held in a file of the source tree beside the test
// (FOLDER/golden/NAME.screen) and compared whole, so that a change shows as a diff of the file.
// With BXQ_GOLDEN_UPDATE=1 in the environment the files are written from the screens instead,
// for review before they are committed.

#include <gtest/gtest.h>

#include <string>

#include "platform/screen_model.h"

// The screen as its golden file holds it: the 25 rows of text (UTF-8); a line "colours" and
// each row's foregrounds (0-9, a-v for 0 to 31) and backgrounds (0-7), a blank between them;
// then the cursor and the current colours.
std::string golden_text(const ScreenModel& screen);

// What differs between the screen and the golden file at `path` (from the source tree's root),
// row by row; empty when they are the same. A missing file differs. Under BXQ_GOLDEN_UPDATE=1
// the file is written from the screen, and nothing differs.
std::string golden_screen_difference(const ScreenModel& screen, const std::string& path);

// For EXPECT_TRUE: whether the screen is the one in the golden file at `path`.
inline testing::AssertionResult matches_golden(const ScreenModel& screen, const std::string& path) {
  std::string difference = golden_screen_difference(screen, path);
  if (difference.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << difference;
}

#endif
