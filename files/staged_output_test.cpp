#include "files/staged_output.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/termination.h"
#include "tests/support/file_identity.h"
#include "tests/support/temp_dir.h"

namespace {

// The hidden files of the folder, where an output is staged.
std::vector<std::string> hidden_files() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename());
  return names;
}

}  // namespace

TEST(StagedOutput, AFileSwappedWithALinkToTheFormWhileItIsWrittenNeverCostsTheFormAName) {
  TempDir dir;
  dir.write("PX.SAV", "SMITH, JANE A.\r\n");
  ASSERT_EQ(::link("PX.SAV", "HL.TXT"), 0);
  dir.write("OUT.PDF", "an earlier PDF");
  date_back("PX.SAV");
  FileIdentity before = identity_of("PX.SAV");
  // OUT.PDF and the hard link trade places without pause, so that the name holds the form
  // about half of the time, at the judging and at the rename alike.
  pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    for (;;) ::renameat2(AT_FDCWD, "OUT.PDF", AT_FDCWD, "HL.TXT", RENAME_EXCHANGE);
  }
  int written = 0, refused = 0, other = 0;
  for (int run = 0; run < 200; ++run) {
    try {
      StagedOutput output = StagedOutput::open("OUT.PDF");
      output.write("%PDF-1.3 and the rest\n");
      output.commit();
      ++written;
    } catch (const Failure& f) {
      ++(f.code == failure_code::permission_denied ? refused : other);
    }
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  EXPECT_GT(written, 0);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(other, 0);
  expect_unchanged(before, identity_of("PX.SAV"));
}

TEST(StagedOutput, AProgramEndedAtOnceTakesTheStagedFileWithIt) {
  TempDir dir;
  dir.write("OUT.PDF", "an earlier PDF");
  FileIdentity before = identity_of("OUT.PDF");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_termination_handlers();
    StagedOutput output = StagedOutput::open("OUT.PDF");
    output.write("%PDF-1.3, half of it");
    // A second ending signal, before the way out is done, ends the program at once.
    ::raise(SIGTERM);
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(hidden_files(), std::vector<std::string>{});
  expect_unchanged(before, identity_of("OUT.PDF"));
}
