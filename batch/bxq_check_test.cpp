#include "batch/bxq_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <map>
#include <pty.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "datacheck/data_check.h"
#include "formdata/field_map.h"
#include "platform/screen_model.h"
#include "screens/run_state.h"
#include "tests/support/saved_form.h"
#include "tests/support/scripted_platform.h"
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

// Runs a command line through bash in the current directory, with $CHECK the real bxq-check;
// standard output and standard error are read from files.
Ran run_shell(const std::string& command) {
  std::string line = "CHECK='" + std::string(BXQ_BINARY_DIR) + "/bxq-check' bash -c '" + command +
                     "' > shell.out 2> shell.err";
  int wstatus = std::system(line.c_str());
  Ran ran;
  ran.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  auto slurp = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  ran.out = slurp("shell.out");
  ran.err = slurp("shell.err");
  return ran;
}

// Everything a pseudo-terminal's master reads until the other side is closed.
std::string read_terminal(int master) {
  std::string shown;
  char buf[4096];
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<std::size_t>(n));
  ::close(master);
  return shown;
}

// A file's bytes, whole.
std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t count_lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

// The message list that key C of bxq gives for the PX.SAV of the current directory, a line feed
// after each line, as bxq-check prints it; `level` is what is typed at the warning-level prompt.
std::string key_c_listing(const std::string& level, const std::string& date) {
  ScriptedPlatform io;
  RunState state;
  fill_builtin_tables(state.tables);
  io.date = date;
  io.keys = "x" + level + "\r\r\x1b\x1b";  // past the math warning, then out of the viewer and the review menu
  start_data_check(state, io);
  std::string listing;
  for (int k = 1; k <= state.messages.next_line - 2; ++k) listing += state.messages.lines[static_cast<std::size_t>(k)] + "\n";
  return listing;
}

// The notice of a form whose lines end in line feeds alone.
const std::string line_feeds_notice =
    "the file has no CR line ends (only line feeds), so it was read as one field; to check it as a form, "
    "convert its line ends first: sed 's/$/\\r/' FILE | bxq-check -";
// The notices of a file that does not look like a saved form, by what gave it away.
const std::string not_a_form = "the file does not look like a saved bill form (text with CR LF lines): ";
const std::string checked_all_the_same = "; it was checked as one all the same: check that it is the saved form";
const std::string holds_nul_notice = not_a_form + "it holds a NUL byte" + checked_all_the_same;
const std::string other_bytes_notice =
    not_a_form + "most of its bytes are neither text nor line ends" + checked_all_the_same;

}  // namespace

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

  // a file that cannot be read is named on standard error alone, a control character in its
  // name escaped; the highest status wins
  ::mkdir("folder", 0755);
  Ran mixed = run_checker({"missing.sav", "ok.sav", "folder", "bad.sav", "gone\x1b]2;x\x07.sav"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_EQ(mixed.out, "==> ok.sav <==\n" + header + "\n==> bad.sav <==\n" + bad_list);
  EXPECT_EQ(mixed.err,
            "bxq-check: missing.sav: No such file or directory\n"
            "bxq-check: folder: Is a directory\n"
            "bxq-check: gone\\x1b]2;x\\x07.sav: No such file or directory\n");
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

TEST(BxqCheck, ANumberTooLargeStopsTheCheckOfThatFileAndNamesTheFieldAtFault) {
  TempDir dir;
  const std::string too_large = "a number is too large for the fixed-point type (numeric overflow, error code 6)";
  const std::string not_completed = "; the check was not completed\n";
  std::map<int, std::string> dated_line = with(with(with(assignment, 23, "3"), 24, "1"), 25, "92");
  struct Case {
    const char* name;
    std::string form;
    std::string reason;  // between the file's name and the end
  } cases[] = {
      {"a field alone", saved_form(810, with(assignment, 803, "1E300")),
       " in field 803 (TOTAL A hours block): \"1E300\""},
      // the grid is read before the hour blocks; the sum of two cells that fit does not
      {"a sum of cells", saved_form(344, with(with(with(dated_line, 26, "5" + std::string(14, '0')), 27, "5" + std::string(14, '0')), 311, "1E300")),
       " in field 27 (grid line 1 COURT CONF W/JUDGE): \"5" + std::string(14, '0') + "\""},
      // a non-numeric cell is not read as a number, the waiting cell always is
      {"the waiting cell", saved_form(344, with(with(dated_line, 26, "1E300"), 33, "1E300")),
       " in field 33 (grid line 1 WAITING, CONT., DEFAULT, WITHDRAWAL): \"1E300\""},
      {"a long text", saved_form(344, with(assignment, 325, "1E300" + std::string(60, '0'))),
       " in field 325 (B rate): \"1E300" + std::string(35, '0') + "\"..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("big.sav", c.form);
    Ran big = run_checker({"big.sav"});
    EXPECT_EQ(big.status, 2);
    EXPECT_EQ(big.out, "");
    EXPECT_EQ(big.err, "bxq-check: big.sav: " + too_large + c.reason + not_completed);
  }

  // on a terminal the field's control characters show as their glyphs
  dir.write("big.sav", saved_form(344, with(assignment, 320, "1E300\x1b]2;x\a")));
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  Ran on_terminal = run_checker({"big.sav"}, "", slave);
  ::close(slave);
  std::string shown;
  char buf[4096];
  for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<std::size_t>(n));
  ::close(master);
  EXPECT_NE(shown.find(" in field 320 (non-travel expenses): \"1E300\xe2\x86\x90]2;x\xe2\x80\xa2\""), std::string::npos)
      << shown;
}

TEST(BxqCheck, StandardInputPipesAndFifosAreReadAsTheFileItself) {
  TempDir dir;
  // 1000 lines: a stream is read up to line 900, as a file is
  dir.write("form.sav", saved_form(1000, with(assignment, 804, "1.1")));
  Ran file = run_shell("\"$CHECK\" form.sav");
  ASSERT_EQ(file.status, 1);
  ASSERT_NE(file.out.find("TOTAL B HOURS BLOCK ARE NOT IN QUARTER HOUR"), std::string::npos);
  for (const char* command : {
           "\"$CHECK\" - < form.sav",
           "cat form.sav | \"$CHECK\" -",
           "cat form.sav | \"$CHECK\" /dev/stdin",
           "\"$CHECK\" <(cat form.sav)",
           "rm -f fifo; mkfifo fifo; (sleep 0.2; cat form.sav > fifo) & \"$CHECK\" fifo",
       }) {
    SCOPED_TRACE(command);
    Ran ran = run_shell(command);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, file.out);
    EXPECT_EQ(ran.err, "");
  }
  // "-" is the name of standard input in the listing and the report
  Ran named = run_shell("\"$CHECK\" - form.sav < form.sav");
  EXPECT_EQ(named.out, "==> - <==\n" + file.out + "\n==> form.sav <==\n" + file.out);
  Ran json = run_shell("\"$CHECK\" --format json - < form.sav");
  EXPECT_TRUE(json.out.starts_with("{\"file\":\"-\",\"form\":\"continuation\",")) << json.out;

  // a directory or a device is refused, named or as standard input
  Ran refused = run_shell("\"$CHECK\" - /dev/null . < /dev/zero");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "bxq-check: -: not a regular file or a pipe\n"
            "bxq-check: /dev/null: not a regular file or a pipe\n"
            "bxq-check: .: Is a directory\n");
}

TEST(BxqCheck, AFormWithoutCarriageReturnsIsCheckedAsOneFieldWithANotice) {
  TempDir dir;
  const std::string& notice = line_feeds_notice;
  std::string json_notice = notice;  // its backslash escaped
  json_notice.insert(json_notice.find('\\'), 1, '\\');
  struct Case {
    const char* name;
    std::string bytes;
    bool noticed;
  } cases[] = {
      {"line feeds alone", "x\n03\n15\n1992\n", true},
      {"one line ended by a line feed", "x\n", true},
      {"CR LF", "x\r\n03\r\n15\r\n1992\r\n", false},
      {"CR", "x\r03\r15\r1992", false},
      {"one line without a line end", "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("form.sav", c.bytes);
    Ran ran = run_checker({"--today", "12-22-2026", "form.sav"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, c.noticed ? "bxq-check: form.sav: " + notice + "\n" : "");
    Ran json = run_checker({"--format", "json", "form.sav"});
    EXPECT_EQ(json.out.find(",\"notices\":[\"" + json_notice + "\"],") != std::string::npos, c.noticed) << json.out;
  }
  // the listing is that of the one field the file is read as
  dir.write("lf.sav", "x\n03\n15\n1992\n");
  dir.write("one-field.sav", "x\n03\n15\n1992\n\r\n");
  Ran lf = run_checker({"--today", "12-22-2026", "lf.sav"});
  EXPECT_EQ(lf.out, run_checker({"--today", "12-22-2026", "one-field.sav"}).out);
  EXPECT_TRUE(lf.out.starts_with(header + "\nERROR: THE MONTH () IN THE FIRST ASSIGNMENT DATE (//)\n")) << lf.out;
}

// A file without data is checked as the blank form it reads as, with a notice that says so;
// the listing and the exit status are those of a blank form.
TEST(BxqCheck, AnEmptyFileIsCheckedAsABlankFormWithANotice) {
  TempDir dir;
  const std::string notice =
      "the file is empty (no byte before its end or its end-of-file mark), so it was checked as a blank form: "
      "check that it is the saved form";
  dir.write("blank.sav", "\r");  // one empty field: data, and the same listing
  Ran blank = run_checker({"--today", "12-22-2026", "blank.sav"});
  ASSERT_EQ(blank.err, "");
  struct Case {
    const char* name;
    std::string bytes;
    bool noticed;
  } cases[] = {
      {"no byte", "", true},
      {"the end-of-file mark first", "\x1a\r\n03\r\n", true},
      {"one empty line", "\r\n", false},
      {"a space", " ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("form.sav", c.bytes);
    Ran ran = run_checker({"--today", "12-22-2026", "form.sav"});
    EXPECT_EQ(ran.status, blank.status);
    EXPECT_EQ(ran.out, blank.out);
    EXPECT_EQ(ran.err, c.noticed ? "bxq-check: form.sav: " + notice + "\n" : "");
    Ran json = run_checker({"--format", "json", "--today", "12-22-2026", "form.sav"});
    EXPECT_EQ(json.out.find(",\"notices\":[\"" + notice + "\"],") != std::string::npos, c.noticed) << json.out;
  }
  // nothing on standard input is the same, and the next file is checked as before
  Ran piped = run_shell("true | \"$CHECK\" --today 12-22-2026 - blank.sav");
  EXPECT_EQ(piped.out, "==> - <==\n" + blank.out + "\n==> blank.sav <==\n" + blank.out);
  EXPECT_EQ(piped.err, "bxq-check: -: " + notice + "\n");
}

// A file that is no saved form (a program, compressed or random bytes) is checked as one, as
// key C checks it, and a notice says what it looks like.
TEST(BxqCheck, AFileThatIsNoSavedFormIsCheckedAsOneWithANotice) {
  TempDir dir;
  std::mt19937 generator(3);  // its first NUL comes before its first end-of-file mark
  std::string random(100000, '\0');
  for (char& c : random) c = static_cast<char>(generator() & 0xFF);
  std::string random_without_nul = random;
  std::erase(random_without_nul, '\0');
  dir.write("form.sav", read_whole_file(std::string(BXQ_SOURCE_DIR) + "/examples/faulty.SAV"));
  ASSERT_EQ(run_shell("python3 -m zipfile -c forms.zip form.sav").status, 0);
  struct Case {
    const char* name;
    std::string bytes;
    std::string notice;
  } cases[] = {
      {"an executable", read_whole_file(std::string(BXQ_BINARY_DIR) + "/bxq-check"), holds_nul_notice},
      {"random bytes", random, holds_nul_notice},
      {"a zip file of a form", dir.read("forms.zip"), holds_nul_notice},
      {"random bytes without a NUL", random_without_nul, other_bytes_notice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("PX.SAV", c.bytes);
    std::string key_c = key_c_listing("", "12-22-2026");
    Ran ran = run_checker({"--today", "12-22-2026", "PX.SAV"});
    EXPECT_EQ(ran.out, key_c);
    EXPECT_EQ(ran.status, key_c.find("\nERROR: ") != std::string::npos ? 1 : 0);
    EXPECT_EQ(ran.err, "bxq-check: PX.SAV: " + c.notice + "\n");
    Ran json = run_checker({"--format", "json", "--today", "12-22-2026", "PX.SAV"});
    EXPECT_EQ(json.status, ran.status);
    EXPECT_NE(json.out.find(",\"status\":\"checked\",\"notices\":[\"" + c.notice + "\"],"), std::string::npos)
        << json.out;
  }
}

// What tells a saved form from another file: a NUL in what was read, or more bytes that are not
// text than text and line ends (one byte a line end); letters beyond ASCII and control
// characters here and there, as typed, are a form's.
TEST(BxqCheck, ANoticeForANulOrMostlyBytesThatNoFormHolds) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string notice;  // none when empty
  } cases[] = {
      {"a NUL in the first field", saved_form(344, {{1, "MARTIN\0"s}}), holds_nul_notice},
      {"a NUL in the last field, without a line end", "x\r\n03\r\n\0"s, holds_nul_notice},
      {"a NUL in a form of line feeds alone", "x\n03\n\0\n"s, holds_nul_notice},
      {"a NUL after the end-of-file mark", "x\r\n03\r\n\x1a\0"s, ""},
      // one byte a line end: two other bytes against one, then against a text byte and one
      {"one other byte more than text and line ends", "\x01\x02\r\n", other_bytes_notice},
      {"as many other bytes as a space and a line end", "\x01\x02 \r\n", ""},
      {"as many other bytes as a tab and a line end", "\x01\x02\t\r\n", ""},
      {"DEL is no text", "\x7f\x7f\r\n", other_bytes_notice},
      {"a blank form with line feeds alone", std::string(344, '\n'), line_feeds_notice},
      {"text of another script in UTF-8", "\xd0\x9c\xd0\x90\xd0\xa0\xd0\xa2\xd0\x98\xd0\x9d\r\n\xd0\x9f\r\n",
       other_bytes_notice},
      {"names with letters beyond ASCII (code page 437)",
       saved_form(344, {{1, "M\x9aLLER, JOS\x90"}, {6, "COMMONWEALTH V. FRAN\x80OIS"}, {13, "\xa5"}}), ""},
      {"a terminal's control sequence in the court code", saved_form(344, {{11, "\x1b]2;x\a\x1b[2J484"}}), ""},
      {"a tab and a line feed in fields", saved_form(344, {{1, "MARTIN,\tPAUL"}, {6, "V.\nGREY"}}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("form.sav", c.bytes);
    Ran ran = run_checker({"--today", "12-22-2026", "form.sav"});
    EXPECT_EQ(ran.err, c.notice.empty() ? "" : "bxq-check: form.sav: " + c.notice + "\n");
  }
}

// No saved form that the tests and the examples hold is taken for another file.
TEST(BxqCheck, EveryBundledFormIsTakenForASavedForm) {
  TempDir dir;
  std::vector<std::string> forms;
  for (const char* folder : {"/tests/forms", "/examples"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BXQ_SOURCE_DIR) + folder))
      if (!entry.path().string().ends_with(".expected")) forms.push_back(entry.path().string());
  ASSERT_GE(forms.size(), 10u);
  dir.write("nine.sav", nine_hour_day());
  dir.write("over.sav", overflowing_continuation_form());
  forms.insert(forms.end(), {"nine.sav", "over.sav"});
  Ran ran = run_checker(forms);
  EXPECT_EQ(ran.err.find(not_a_form), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("over.sav: the message list is full"), std::string::npos) << ran.err;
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
  // what the usage error quotes is escaped
  EXPECT_TRUE(run_checker({"--format", "\x1b[?1049h", "a"}).err.starts_with("bxq-check: unknown format '\\x1b[?1049h'"));
  Ran help = run_checker({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: bxq-check "));
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(run_checker({"-h"}).out, help.out);
  Ran fields = run_checker({"--list-fields"});
  EXPECT_EQ(fields.status, 0);
  EXPECT_EQ(fields.out, field_table_markdown());
  Ran version = run_checker({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("bxq-check 1."));
}

// The command lines users type: each keeps its exit status, and a check its listing. The
// options take their value after "=" or as the next argument, before or after the files.
TEST(BxqCheck, CommandLinesKeepTheirStatusAndTheirListing) {
  TempDir dir;
  dir.write("ok.sav", saved_form(345, assignment));
  dir.write("bad.sav", saved_form(344, {}));
  dir.write("nine.sav", nine_hour_day());
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    int status;
    Args same_listing_as = {};  // a command line whose standard output this one's equals
  } cases[] = {
      {{"ok.sav"}, 0},
      {{"bad.sav"}, 1},
      {{"ok.sav", "bad.sav", "ok.sav"}, 1},
      {{"missing.sav", "ok.sav"}, 2},
      {{"--warning-level", "9", "nine.sav"}, 1},
      {{"--warning-level=9", "nine.sav"}, 1, {"--warning-level", "9", "nine.sav"}},
      {{"nine.sav", "--warning-level", "9"}, 1, {"--warning-level", "9", "nine.sav"}},
      {{"--warning-level", ".5", "--warning-level", "9", "nine.sav"}, 1, {"--warning-level", "9", "nine.sav"}},
      {{"--today", "12-22-2026", "bad.sav"}, 1},
      {{"--today=12-22-2026", "bad.sav"}, 1, {"--today", "12-22-2026", "bad.sav"}},
      {{"--format", "json", "bad.sav"}, 1},
      {{"--format=json", "bad.sav"}, 1, {"--format", "json", "bad.sav"}},
      {{"bad.sav", "--format", "json"}, 1, {"--format", "json", "bad.sav"}},
      {{"--format", "text", "ok.sav"}, 0, {"ok.sav"}},
      {{"--", "ok.sav"}, 0, {"ok.sav"}},
      {{"--", "--today"}, 2},
      {{"-h"}, 0, {"--help"}},
      {{"--help"}, 0},
      {{"ok.sav", "--help"}, 0, {"--help"}},
      {{"--help", "--bad"}, 0, {"--help"}},
      {{"--version"}, 0},
      {{"--version", "--bad"}, 0, {"--version"}},
      {{"--list-messages"}, 0},
      {{"--list-fields", "ok.sav"}, 0, {"--list-fields"}},
      {{}, 64},
      {{"--bad", "ok.sav"}, 64},
      {{"--bad", "--help"}, 64},
      {{"-x", "ok.sav"}, 64},
      {{"--warning-level"}, 64},
      {{"ok.sav", "--today"}, 64},
      {{"--warning-level", "9"}, 64},
      {{"--warning-level", "25", "ok.sav"}, 64},
      {{"--warning-level", "-1", "ok.sav"}, 64},
      {{"--warning-level=", "ok.sav"}, 64},
      {{"--today", "02-30-2026", "ok.sav"}, 64},
      {{"--today", "--help", "ok.sav"}, 64},
      {{"--format", "xml", "ok.sav"}, 64},
      {{"--format", "--", "ok.sav"}, 64},
      {{"--help=yes"}, 64},
      {{"--list-fields=yes"}, 64},
      {{"--version=1"}, 64},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += " [" + a + "]";
    SCOPED_TRACE(line);
    Ran ran = run_checker(c.args);
    EXPECT_EQ(ran.status, c.status);
    if (c.status == 64) {
      EXPECT_EQ(ran.out, "");
      EXPECT_NE(ran.err.find("\nusage: bxq-check "), std::string::npos) << ran.err;
    }
    if (!c.same_listing_as.empty()) {
      EXPECT_EQ(ran.out, run_checker(c.same_listing_as).out);
    }
  }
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

  // with the listing on the same terminal there is no progress line to share its lines
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string terminal_name = ::ttyname(slave);
  Ran one_terminal = run_checker({"ok.sav", "missing.sav", "ok.sav"}, terminal_name, slave);
  ::close(slave);
  std::string listing = read_terminal(master);
  EXPECT_EQ(one_terminal.status, 2);
  EXPECT_EQ(listing.find("files checked"), std::string::npos) << listing;
  EXPECT_TRUE(listing.starts_with("==> ok.sav <==\r\n")) << listing;
  EXPECT_NE(listing.find("\r\n\r\n==> ok.sav <==\r\n"), std::string::npos) << listing;
}

TEST(BxqCheck, NamesOnATerminalCarryNoControlOfTheC1Range) {
  TempDir dir;
  // a C1 CSI in UTF-8, a lone CSI byte, and a name of plain UTF-8 that stands as it is
  const std::string names[] = {"a\xc2\x9b" "2J.sav", "b\x9b" "2J.sav", "caf\xc3\xa9.sav"};
  for (const std::string& name : names) dir.write(name, saved_form(345, assignment));
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string terminal_name = ::ttyname(slave);
  Ran ran = run_checker({names[0], names[1], names[2], "missing\xc2\x85\x9b.sav"}, terminal_name, slave);
  ::close(slave);
  std::string shown = read_terminal(master);
  EXPECT_EQ(ran.status, 2);
  for (std::string_view rest = shown; !rest.empty();) {
    std::size_t length = utf8_sequence_length(rest);
    ASSERT_NE(length, 0u) << "not UTF-8 at: " << rest;
    ASSERT_FALSE(is_c1_control(rest.substr(0, length))) << "a C1 control at: " << rest;
    rest.remove_prefix(length);
  }
  // The control bytes are written as escapes, a name of plain UTF-8 as it is.
  EXPECT_NE(shown.find("==> a\\xc2\\x9b2J.sav <=="), std::string::npos) << shown;
  EXPECT_NE(shown.find("==> b\\x9b2J.sav <=="), std::string::npos) << shown;
  EXPECT_NE(shown.find("==> caf\xc3\xa9.sav <=="), std::string::npos) << shown;
  EXPECT_NE(shown.find("bxq-check: missing\\xc2\\x85\\x9b.sav: No such file"), std::string::npos) << shown;
}

TEST(BxqCheck, PrintsTheSameListAsKeyC) {
  TempDir dir;
  std::map<int, std::string> fields{{3, "01"}, {4, "15"}, {5, "2026"}, {11, "999"}, {23, "02"}, {24, "31"},
                                    {25, "2026"}, {28, "9"}, {32, "9"}, {311, "9.1"}, {321, "9"}, {322, "40"},
                                    {343, "12-01-2026"}};
  dir.write("PX.SAV", saved_form(344, fields));
  std::string key_c = key_c_listing("8.5", "12-22-2026");

  Ran batch = run_checker({"--warning-level", "8.5", "--today", "12-22-2026", "PX.SAV"});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, key_c);
  EXPECT_NE(batch.out.find("( 8.5 HOURS )"), std::string::npos);
  EXPECT_NE(batch.out.find("(DEC 22, 2026)"), std::string::npos);  // the date of --today
  EXPECT_GT(count_lines(batch.out), 20u);
}
