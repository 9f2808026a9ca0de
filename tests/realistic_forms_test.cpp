// The realistic saved forms of tests/forms through the real bxq-check, as a user runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

const std::string forms = std::string(BXQ_SOURCE_DIR) + "/tests/forms/";

struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs bxq-check on one form of tests/forms with a fixed date, inside a scratch folder.
Ran check_form(const std::string& form) {
  TempDir dir;
  std::vector<std::string> all{std::string(BXQ_BINARY_DIR) + "/bxq-check", "--today", "11-05-1992", forms + form};
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Ran ran;
  pid_t pid;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return ran;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ran.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  ran.out = dir.read("out.txt");
  ran.err = dir.read("err.txt");
  return ran;
}

// The listing a form must give, kept beside it.
std::string expected_listing(const std::string& name) {
  std::string path = forms + name;
  int fd = ::open(path.c_str(), O_RDONLY);
  std::string text;
  if (fd < 0) return text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

struct Case {
  const char* form;
  const char* listing;
  int status;
};

TEST(RealisticForms, ListingsAndExitStatuses) {
  const std::vector<Case> cases = {
      // only the docket and the submission-date warnings
      {"full_check_correct_main.SAV", "full_check_correct_main.expected", 0},
      // errors and warnings of every kind of rule group, in the fixed order
      {"full_check_faulty_main.SAV", "full_check_faulty_main.expected", 1},
      // only the three header lines
      {"full_check_correct_continuation.SAV", "full_check_correct_continuation.expected", 0},
      // the faulty example that scripts/run-example.sh starts on: several viewer pages
      {"../../examples/faulty.SAV", "faulty_example.expected", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::string listing = expected_listing(c.listing);
    ASSERT_FALSE(listing.empty());
    Ran ran = check_form(c.form);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(lines_of(ran.out), lines_of(listing));
    EXPECT_EQ(ran.out, listing);
    EXPECT_EQ(ran.err, "");
  }
}

TEST(RealisticForms, CorrectMainFormShowsTheTwoStandingWarningsAlone) {
  std::vector<std::string> lines = lines_of(check_form("full_check_correct_main.SAV").out);
  ASSERT_EQ(lines.size(), 13u);  // header, empty line, two messages of four lines and a separator
  EXPECT_EQ(lines[4], "WARNING: EVEN THOUGH AN ERROR MESSAGE IS NOT GENERATED DURING THE");
  EXPECT_EQ(lines[9], "WARNING: THE SUBMISSION DATE ON YOUR FORM IS 11-02-1992. BXQ");
  EXPECT_EQ(lines[11], "         (NOV 5, 1992) ON A BLANK FORM. IF YOU WANT A DIFFERENT");
}

TEST(RealisticForms, OverflowingFormPrintsNineHundredLinesAndExits2) {
  Ran ran = check_form("overflowing_main.SAV");
  EXPECT_EQ(ran.status, 2);
  std::vector<std::string> lines = lines_of(ran.out);
  ASSERT_EQ(lines.size(), 900u);
  EXPECT_EQ(lines[4], "ERROR: THE HOURS (x) IN THE PRE-TRIAL HEARING");
  // the message that did not fit is cut after its 900th line, without its separator
  EXPECT_EQ(lines[899], "       ON LINE NUMBER  13 IS INCORRECT");
  EXPECT_EQ(ran.err, "bxq-check: " + forms +
                         "overflowing_main.SAV: the message list is full (900 lines); checking may not have been "
                         "completed\n");
}

}  // namespace
