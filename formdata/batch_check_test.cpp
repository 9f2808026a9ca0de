#include "formdata/batch_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "formdata/batch_report.h"
#include "formdata/data_check.h"
#include "platform/scripted_platform.h"
#include "shell/shell_state.h"
#include "tests/support/saved_form.h"
#include "tests/support/temp_dir.h"

extern char** environ;

using namespace std::string_literals;

namespace {

const std::string header =
    "NOTE: THE LINE NUMBERS IN THE ERROR MESSAGES BELOW\n"
    "      REFER TO THE DATE OF SERVICE LINE NUMBER ON THE\n"
    "      ACTUAL BXQ OR BXQ CONTINUATION FORM\n";

const std::map<int, std::string>& assignment = assignment_date_fields;

std::map<int, std::string> with(std::map<int, std::string> fields, int k, std::string text) {
  fields[k] = std::move(text);
  return fields;
}

// A main form with nine hours of TRIAL on one day.
std::string nine_hour_day() {
  return saved_form(344, {{3, "01"}, {4, "15"}, {5, "2026"}, {23, "02"}, {24, "03"}, {25, "2026"},
                         {28, "9"}, {32, "9"}, {311, "9"}, {321, "9"}});
}

struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs the real bxq-check in the current directory; standard output goes to `out_path`
// (a file of the test unless given), standard error to `err_fd` when given.
Ran run_checker(const std::vector<std::string>& arguments, const std::string& out_path = "", int err_fd = -1) {
  std::string binary = std::string(BXQ_BINARY_DIR) + "/bxq-check";
  std::vector<std::string> all{binary};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::string stdout_file = out_path.empty() ? "stdout.txt" : out_path;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  Ran ran;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) return ran;
  posix_spawn_file_actions_destroy(&actions);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ran.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  auto slurp = [](const std::string& name) {
    std::string text;
    int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) return text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
  };
  if (out_path.empty()) ran.out = slurp(stdout_file);
  if (err_fd < 0) ran.err = slurp("stderr.txt");
  return ran;
}

std::size_t count_lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(BatchArguments, Parsing) {
  struct Case {
    std::vector<std::string> args;
    BatchAction action;
    double level = 8;
    std::string today = "";
    std::vector<std::string> files = {};
  } cases[] = {
      {{"a.sav"}, BatchAction::check, 8, "", {"a.sav"}},
      {{"--warning-level", "10.5", "a", "b"}, BatchAction::check, 10.5, "", {"a", "b"}},
      {{"--warning-level=0", "a"}, BatchAction::check, 0, "", {"a"}},
      {{"a", "--warning-level", "24"}, BatchAction::check, 24, "", {"a"}},
      {{"--warning-level", ".25", "a"}, BatchAction::check, 0.25, "", {"a"}},
      {{"--today", "02-29-2024", "a"}, BatchAction::check, 8, "02-29-2024", {"a"}},
      {{"--today=12-31-1999", "--format", "text", "a"}, BatchAction::check, 8, "12-31-1999", {"a"}},
      {{"--", "--today", "-"}, BatchAction::check, 8, "", {"--today", "-"}},
      {{"-"}, BatchAction::check, 8, "", {"-"}},
      {{"a", "--help"}, BatchAction::help},
      {{"--version", "--bad"}, BatchAction::version},
      {{}, BatchAction::usage_error},
      {{"--warning-level", "8"}, BatchAction::usage_error},
      {{"--warning-level"}, BatchAction::usage_error},
      {{"--warning-level", "abc", "a"}, BatchAction::usage_error},
      {{"--warning-level", "8h", "a"}, BatchAction::usage_error},
      {{"--warning-level", "25", "a"}, BatchAction::usage_error},
      {{"--warning-level", "-1", "a"}, BatchAction::usage_error},
      {{"--warning-level=", "a"}, BatchAction::usage_error},
      {{"--today", "2-29-2023", "a"}, BatchAction::usage_error},
      {{"--format", "xml", "a"}, BatchAction::usage_error},
      {{"-x", "a"}, BatchAction::usage_error},
      {{"--verbose", "a"}, BatchAction::usage_error},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.args) name += "[" + a + "]";
    SCOPED_TRACE(name);
    BatchArguments parsed = parse_batch_arguments(c.args);
    EXPECT_EQ(parsed.action, c.action);
    if (c.action == BatchAction::usage_error) {
      EXPECT_FALSE(parsed.error.empty());
    }
    if (c.action != BatchAction::check) continue;
    EXPECT_EQ(parsed.options.warning_level, to_fixed(c.level));
    EXPECT_EQ(parsed.options.today, c.today);
    EXPECT_EQ(parsed.options.files, c.files);
    EXPECT_EQ(parsed.options.format, &text_report_format);
  }
}

TEST(BatchArguments, WarningLevelsAndDates) {
  EXPECT_EQ(parse_warning_level("8"), whole(8));
  EXPECT_EQ(parse_warning_level("+7.5"), to_fixed(7.5));
  EXPECT_EQ(parse_warning_level("24.00001"), whole(24));  // stored with four decimals
  for (const char* bad : {"", ".", "+", "24.0001", "1e1", "1,5", " 8", "8 ", "99999999999999999999", "-0.5"})
    EXPECT_EQ(parse_warning_level(bad), std::nullopt) << "[" << bad << "]";
  for (const char* good : {"01-01-2026", "02-29-2024", "02-29-2000", "12-31-9999", "04-30-2026"})
    EXPECT_TRUE(is_calendar_date(good)) << good;
  for (const char* bad : {"02-29-2023", "02-29-1900", "04-31-2026", "13-01-2026", "00-10-2026", "01-00-2026",
                          "1-1-2026", "01/01/2026", "01-01-26", "01-01-0000", "ab-cd-efgh", "01-01-2026 "})
    EXPECT_FALSE(is_calendar_date(bad)) << bad;
}

TEST(BxqCheck, PrintsTheMessageListOfOneFile) {
  TempDir dir;
  dir.write("ok.sav", saved_form(345, assignment));
  Ran clean = run_checker({"ok.sav"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, header);
  EXPECT_EQ(clean.err, "");

  // the field is quoted byte for byte, its line feed and its byte 255 included
  dir.write("bad.sav", saved_form(810, with(assignment, 803, "-1\n\xff")));
  Ran errors = run_checker({"bad.sav"});
  EXPECT_EQ(errors.status, 1);
  EXPECT_EQ(errors.out, header + "\n" +
                            "ERROR: THE HOURS (-1\n\xff) IN THE \n"
                            "       TOTAL A HOURS BLOCK ARE LESS THAN 0.0\n");
  EXPECT_EQ(errors.err, "");
}

TEST(BxqCheck, SeveralFilesAreListedAsHeadDoes) {
  TempDir dir;
  dir.write("ok.sav", saved_form(345, assignment));
  dir.write("bad.sav", saved_form(810, with(assignment, 804, "1.1")));
  std::string bad_list = header + "\n" +
                         "ERROR: THE HOURS (1.1) IN THE \n"
                         "       TOTAL B HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS\n";
  Ran two = run_checker({"ok.sav", "bad.sav"});
  EXPECT_EQ(two.status, 1);
  EXPECT_EQ(two.out, "==> ok.sav <==\n" + header + "\n==> bad.sav <==\n" + bad_list);

  // a file that cannot be read is named on standard error alone; the highest status wins
  ::mkdir("folder", 0755);
  Ran mixed = run_checker({"missing.sav", "ok.sav", "folder", "bad.sav"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_EQ(mixed.out, "==> ok.sav <==\n" + header + "\n==> bad.sav <==\n" + bad_list);
  EXPECT_EQ(mixed.err,
            "bxq-check: missing.sav: No such file or directory\n"
            "bxq-check: folder: not a regular file\n");
}

TEST(BxqCheck, AFullMessageListPrintsItsNineHundredLines) {
  TempDir dir;
  dir.write("over.sav", overflowing_continuation_form());
  dir.write("ok.sav", saved_form(345, assignment));
  Ran over = run_checker({"over.sav"});
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(count_lines(over.out), 900u);
  EXPECT_TRUE(over.out.starts_with(header + "\nERROR: THE HOURS (X) IN THE PRE-TRIAL HEARING\n"));
  EXPECT_EQ(over.err, "bxq-check: over.sav: the message list is full (900 lines); checking may not have been completed\n");

  // the next file starts from a new list
  Ran then = run_checker({"over.sav", "ok.sav"});
  EXPECT_EQ(then.status, 2);
  EXPECT_TRUE(then.out.ends_with("\n\n==> ok.sav <==\n" + header));
  EXPECT_EQ(count_lines(then.out), 1 + 900 + 1 + 1 + 3u);
}

TEST(BxqCheck, ANumberTooLargeStopsTheCheckOfThatFile) {
  TempDir dir;
  dir.write("big.sav", saved_form(810, with(assignment, 803, "1E300")));
  Ran big = run_checker({"big.sav"});
  EXPECT_EQ(big.status, 2);
  EXPECT_EQ(big.out, "");
  EXPECT_NE(big.err.find("big.sav: a number is too large for the fixed-point type (numeric overflow"), std::string::npos);
}

TEST(BxqCheck, TheWarningLevelReachesTheServiceGrid) {
  TempDir dir;
  dir.write("nine.sav", nine_hour_day());
  const std::string warning = "WARNING: THE HOURS (9) IN THE TRIAL\n";
  Ran by_default = run_checker({"nine.sav"});
  EXPECT_NE(by_default.out.find(warning), std::string::npos);
  EXPECT_NE(by_default.out.find("ARE GREATER THAN THE WARNING LEVEL ( 8 HOURS ) SELECTED\n"), std::string::npos);
  Ran lower = run_checker({"--warning-level=8.5", "nine.sav"});
  EXPECT_NE(lower.out.find("ARE GREATER THAN THE WARNING LEVEL ( 8.5 HOURS ) SELECTED\n"), std::string::npos);
  Ran higher = run_checker({"--warning-level", "9", "nine.sav"});
  EXPECT_EQ(higher.out.find(warning), std::string::npos);
}

TEST(BxqCheck, UsageHelpAndVersion) {
  TempDir dir;
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"--warning-level", "25", "a"}, {"--today", "13-01-2026", "a"}, {"--format", "xml", "a"}, {"-q", "a"}}) {
    Ran ran = run_checker(args);
    EXPECT_EQ(ran.status, 64);
    EXPECT_EQ(ran.out, "");
    EXPECT_NE(ran.err.find("usage: bxq-check [--warning-level HOURS] [--today MM-DD-YYYY]"), std::string::npos);
  }
  Ran help = run_checker({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: bxq-check "));
  EXPECT_EQ(help.err, "");
  Ran version = run_checker({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("bxq-check 1."));
}

TEST(BxqCheck, AFullDiskOnStandardOutputIsReported) {
  TempDir dir;
  dir.write("ok.sav", saved_form(345, assignment));
  Ran ran = run_checker({"ok.sav"}, "/dev/full");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "bxq-check: write error: No space left on device\n");
}

TEST(BxqCheck, ProgressOnATerminalOnly) {
  TempDir dir;
  dir.write("ok.sav", saved_form(345, assignment));
  Ran to_file = run_checker({"ok.sav", "ok.sav"});
  EXPECT_EQ(to_file.err, "");

  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  Ran on_terminal = run_checker({"ok.sav", "missing.sav", "ok.sav"}, "", slave);
  ::close(slave);
  std::string shown;
  char buf[4096];
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<std::size_t>(n));
  ::close(master);
  EXPECT_EQ(on_terminal.status, 2);
  EXPECT_NE(shown.find("\r1 of 3 files checked"), std::string::npos);
  EXPECT_NE(shown.find("\r3 of 3 files checked"), std::string::npos);
  // the progress line is erased before a problem is told and at the end
  EXPECT_NE(shown.find("\r\x1b[Kbxq-check: missing.sav: No such file or directory"), std::string::npos);
  EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
  EXPECT_EQ(to_file.out, "==> ok.sav <==\n" + header + "\n==> ok.sav <==\n" + header);
}

TEST(BxqCheck, PrintsTheSameListAsKeyC) {
  TempDir dir;
  std::map<int, std::string> fields{{3, "01"}, {4, "15"}, {5, "2026"}, {11, "999"}, {23, "02"}, {24, "31"},
                                    {25, "2026"}, {28, "9"}, {32, "9"}, {311, "9.1"}, {321, "9"}, {322, "40"},
                                    {343, "12-01-2026"}};
  dir.write("PX.SAV", saved_form(344, fields));
  ScriptedPlatform io;
  ShellState state;
  fill_builtin_tables(state.tables);
  io.date = "12-22-2026";
  io.keys = "x8.5\r\r\x1b\x1b";  // the warning level 8.5, then out of the viewer and the review menu
  start_data_check(state, io);
  std::string key_c;
  for (int k = 1; k <= state.messages.next_line - 2; ++k) key_c += state.messages.lines[static_cast<std::size_t>(k)] + "\n";

  Ran batch = run_checker({"--warning-level", "8.5", "--today", "12-22-2026", "PX.SAV"});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, key_c);
  EXPECT_NE(batch.out.find("( 8.5 HOURS )"), std::string::npos);
  EXPECT_NE(batch.out.find("(DEC 22, 2026)"), std::string::npos);  // the date of --today
  EXPECT_GT(count_lines(batch.out), 20u);
}
