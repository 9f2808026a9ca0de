// A copy's file through the channels: emptied, its names matched as DOS matches them, a
// drive letter leading to its folder.

#include "devices/file_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/failure.h"
#include "tests/support/device_channels.h"

namespace {

using Channels = DeviceChannels;

// The descriptors the process holds open, each with what it leads to.
std::map<std::string, std::string> open_descriptors() {
  std::map<std::string, std::string> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code gone;  // the listing's own descriptor is closed by now
    open[entry.path().filename()] = std::filesystem::read_symlink(entry.path(), gone).string();
  }
  return open;
}

}  // namespace

TEST_F(Channels, CopyFileIsEmptiedAndNamesResolveLikeDos) {
  mkdir("SUB", 0755);
  mkdir("floppy", 0755);
  env["BXQ_DRIVE_A"] = dir.path() + "/floppy";
  dir.write("SUB/OUT.TXT", "an older and longer text");
  EXPECT_EQ(copy_to("SUB\\OUT.TXT", "new"), 0);
  EXPECT_EQ(dir.read("SUB/OUT.TXT"), "new");
  EXPECT_EQ(copy_to("A:\\MSGS.TXT", "a"), 0);
  EXPECT_EQ(copy_to("A:NEXT.TXT", "b"), 0);
  EXPECT_EQ(dir.read("floppy/MSGS.TXT"), "a");
  EXPECT_EQ(dir.read("floppy/NEXT.TXT"), "b");
  // A drive without a setting is a path that does not exist, and nothing is written elsewhere.
  EXPECT_EQ(copy_to("B:\\MSGS.TXT"), failure_code::path_not_found);
  EXPECT_EQ(access("B:", F_OK), -1);
  EXPECT_EQ(access("B:/MSGS.TXT", F_OK), -1);
}

TEST_F(Channels, CopyNamesLeadToTheEntriesThatExistInAnyLetterCase) {
  mkdir("reports", 0755);
  struct Case {
    const char* typed;
    const char* on_disk;  // the only entry of that name before the copy; none when empty
    const char* written;  // where the copy goes
  } cases[] = {
      {"REPORTS\\MSGS.TXT", "reports/msgs.txt", "reports/msgs.txt"},
      // a name that exists in no letter case is created as typed
      {"REPORTS\\NEW.TXT", "", "reports/NEW.TXT"},
      // the letters at both ends of the alphabet; the bytes beside them are no letters
      {"AZ.TXT", "az.txt", "az.txt"},
      {"@X.TXT", "`x.txt", "@X.TXT"},
      {"[X.TXT", "{x.txt", "[X.TXT"},
      // an entry that the name begins with is another name
      {"LOG.TXT", "log", "LOG.TXT"},
  };
  const std::map<std::string, std::string> descriptors = open_descriptors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string older = "an older and longer text";
    if (*c.on_disk != '\0') dir.write(c.on_disk, older);
    EXPECT_EQ(copy_to(c.typed, "new"), 0);
    EXPECT_EQ(dir.read(c.written), "new");
    if (*c.on_disk != '\0' && std::string_view(c.on_disk) != c.written) {
      EXPECT_EQ(dir.read(c.on_disk), older);
    }
  }
  EXPECT_EQ(spellings_of("reports"), std::set<std::string>{"reports"});
  EXPECT_EQ(spellings_of("az.txt"), std::set<std::string>{"az.txt"});
  EXPECT_EQ(open_descriptors(), descriptors);  // no folder of the way is left open
  EXPECT_EQ(copy_to("MISSING\\NEW.TXT"), failure_code::path_not_found);

  // Two folders that differ in case only: the first in byte order, whichever came first.
  for (const auto& [first, second] : {std::pair{"docs", "Docs"}, std::pair{"Mail", "mail"}}) {
    mkdir(first, 0755);
    mkdir(second, 0755);
  }
  EXPECT_EQ(copy_to("DOCS\\A.TXT", "a"), 0);
  EXPECT_EQ(copy_to("MAIL\\B.TXT", "b"), 0);
  EXPECT_EQ(dir.read("Docs/A.TXT"), "a");
  EXPECT_EQ(dir.read("Mail/B.TXT"), "b");

  // Below a drive's folder names are matched the same way; the folder itself is a Linux
  // path, taken as set.
  mkdir("Floppy", 0755);
  mkdir("Floppy/docs", 0755);
  env["BXQ_DRIVE_A"] = dir.path() + "/Floppy";
  env["BXQ_DRIVE_B"] = dir.path() + "/floppy";
  EXPECT_EQ(copy_to("A:\\DOCS\\OUT.TXT", "f"), 0);
  EXPECT_EQ(dir.read("Floppy/docs/OUT.TXT"), "f");
  EXPECT_EQ(copy_to("B:OUT.TXT"), failure_code::path_not_found);

  // A device name is a device, whatever file of that name is in the folder.
  dir.write("lpt1", "mine");
  env["BXQ_LPT1"] = dir.path() + "/printer.out";
  EXPECT_EQ(copy_to("LPT1", "printed"), 0);
  EXPECT_EQ(dir.read("printer.out"), "printed");
  EXPECT_EQ(dir.read("lpt1"), "mine");
}
