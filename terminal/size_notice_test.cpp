#include "terminal/size_notice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> words_of(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
  }
  return words;
}

}  // namespace

TEST(SizeNotice, SaysTheSizeWhatToChangeAndTheWayOut) {
  EXPECT_EQ(size_notice_lines(70, 20),
            (std::vector<std::string>{"BXQ needs a window of 80 x 25.", "This one is 70 x 20.",
                                      "Please make it wider and taller.", "Or press Esc to end BXQ."}));
  EXPECT_EQ(size_notice_lines(80, 24)[2], "Please make it taller.");
  EXPECT_EQ(size_notice_lines(79, 30)[2], "Please make it wider.");
  // Wide but short: the sentences run together.
  EXPECT_EQ(size_notice_lines(90, 2),
            (std::vector<std::string>{
                "BXQ needs a window of 80 x 25. This one is 90 x 2. Please make it taller. Or press Esc to",
                "end BXQ."}));
  EXPECT_EQ(size_notice_lines(20, 5),
            (std::vector<std::string>{"BXQ needs 80 x 25.", "This one is 20 x 5.", "Make it wider and", "taller.",
                                      "Esc ends BXQ."}));
}

TEST(SizeNotice, IsWholeInEveryWindowFrom20By5AndNeverLargerThanTheWindow) {
  for (int cols = 1; cols <= 130; ++cols)
    for (int rows = 1; rows <= 30; ++rows) {
      if (cols >= 80 && rows >= 25) continue;
      SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
      std::vector<std::string> lines = size_notice_lines(cols, rows);
      EXPECT_LE(lines.size(), static_cast<std::size_t>(rows));
      for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(cols)) << line;
      if ((cols < 20 || rows < 5) && !(cols >= 80)) continue;
      std::vector<std::string> words = words_of(lines);
      std::string said;
      for (const std::string& w : words) said += w + " ";
      EXPECT_NE(said.find(std::to_string(cols) + " x " + std::to_string(rows) + "."), std::string::npos) << said;
      EXPECT_NE(said.find("Esc"), std::string::npos) << said;
      EXPECT_EQ(said.substr(said.size() - 5), "BXQ. ") << said;  // nothing cut off the end
    }
}
