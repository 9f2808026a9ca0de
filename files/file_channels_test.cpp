// The channels' inputs: the form found as DOS finds it, the codes of what cannot be read, and
// a batch of files each read whole on one channel after another.

#include "files/file_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "platform/failure.h"
#include "tests/support/failure_code_of.h"
#include "tests/support/temp_dir.h"

namespace {

// Every line of an open input channel, read as a form is, a hundred lines at a time.
std::vector<std::string> read_all_lines(FileChannels& files, int channel) {
  std::vector<std::string> all;
  ReadText text;
  std::vector<std::string_view> lines(100);
  int stored = 0;
  do {
    stored = 0;
    files.read_lines(channel, text, lines, stored);
    all.insert(all.end(), lines.begin(), lines.begin() + stored);
  } while (stored == static_cast<int>(lines.size()));
  return all;
}

struct ChannelInputs : ::testing::Test {
  TempDir dir;
  FileChannels files;
};

}  // namespace

TEST_F(ChannelInputs, ReadingGivesFileNotFoundOrPathNotFound) {
  mkdir("folder", 0755);
  EXPECT_EQ(failure_code_of([&] { files.open_input("PX.SAV", 2); }), failure_code::file_not_found);
  EXPECT_EQ(failure_code_of([&] { files.open_input("NODIR/PX.SAV", 2); }), failure_code::path_not_found);
  EXPECT_EQ(failure_code_of([&] { files.open_input("folder", 2); }), failure_code::path_file_access_error);
}

TEST_F(ChannelInputs, TheFormIsFoundInAnyLetterCaseAndTheSameOneEveryTime) {
  struct Case {
    std::vector<std::string> on_disk;
    std::string read;
  } cases[] = {
      {{"PX.SAV"}, "PX.SAV"},
      {{"px.sav"}, "px.sav"},
      {{"Px.Sav"}, "Px.Sav"},
      {{"px.sav", "PX.SAV"}, "PX.SAV"},  // the exact name first
      {{"px.sav", "Px.Sav"}, "Px.Sav"},  // else the first in byte order
      {{"pX.sav", "px.SAV", "Px.sav"}, "Px.sav"},
  };
  for (const Case& c : cases) {
    // Created in both orders, so that the order of the folder's entries cannot decide.
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(c.read + (reversed ? " (created in reverse)" : ""));
      TempDir own;
      std::vector<std::string> names = c.on_disk;
      if (reversed) std::reverse(names.begin(), names.end());
      for (const std::string& name : names) own.write(name, name + "\r\n");
      files.open_input("PX.SAV", 2);
      EXPECT_EQ(read_all_lines(files, 2), std::vector<std::string>{c.read});
      files.close(2);
    }
  }
  // Arguments of the batch checker are Linux paths, taken exactly.
  dir.write("px.sav", "lower\r\n");
  FileChannels exact(LetterCase::exact);
  EXPECT_EQ(failure_code_of([&] { exact.open_input("PX.SAV", 2); }), failure_code::file_not_found);
}

TEST_F(ChannelInputs, EachFileOfABatchComesInWholeWhateverTheFileBeforeLeftInTheReadAhead) {
  // A channel takes over the read-ahead of the one closed before it: a shorter file after a
  // longer one shows none of the longer one's bytes, and a longer one after it comes in whole.
  FileChannels batch(LetterCase::exact, InputKinds::streams);
  std::string middle(5000, 'x');
  dir.write("long.sav", "first line\r\n" + middle + "\r\nlast");
  dir.write("short.sav", "ab\r\ncd");
  auto lines_of = [&](const std::string& name) {
    batch.open_input(dir.path() + "/" + name, 2);
    std::vector<std::string> lines = read_all_lines(batch, 2);
    batch.close(2);
    return lines;
  };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(lines_of("long.sav"), (std::vector<std::string>{"first line", middle, "last"}));
    EXPECT_EQ(lines_of("short.sav"), (std::vector<std::string>{"ab", "cd"}));
  }
}

TEST_F(ChannelInputs, WithoutOutputsNothingIsOpenedForOutput) {
  EXPECT_EQ(failure_code_of([&] { files.open_output("OUT.TXT", 1); }), failure_code::device_unavailable);
  EXPECT_FALSE(files.is_open(1));
}
