// The installed layout and the manual pages, as a user meets them after cmake --install.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/support/temp_dir.h"

namespace {

struct Ran {
  int status = -1;
  std::string out;
};

// Runs a command line through the shell; its standard output, or its error output with it.
Ran run(const std::string& command) {
  Ran ran;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) ran.out.append(buf, n);
  int wstatus = ::pclose(pipe);
  ran.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return ran;
}

bool is_executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
}

}  // namespace

TEST(Install, ProgramsInBinManualPagesInShareManMan1AndTheCopyrightInShareDoc) {
  TempDir dir;
  std::string prefix = dir.path() + "/prefix";
  Ran installed = run("cmake --install '" + std::string(BXQ_BINARY_DIR) + "' --prefix '" + prefix + "' 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.out;
  for (const char* program : {"bxq", "bxq-check", "bxq-print"})
    EXPECT_TRUE(is_executable_file(prefix + "/bin/" + program)) << program;
  Ran version = run("'" + prefix + "/bin/bxq-check' --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("bxq-check 1.")) << version.out;
  for (const char* file : {"man/man1/bxq.1.gz", "man/man1/bxq-check.1.gz", "man/man1/bxq-print.1.gz", "doc/bxq/copyright",
                           "doc/bxq/changelog.gz"}) {
    struct stat st;
    EXPECT_EQ(::stat((prefix + "/share/" + file).c_str(), &st), 0) << file;
  }
  // an installed page is found by man as it is, compressed
  Ran shown = run("MANWIDTH=80 man -l '" + prefix + "/share/man/man1/bxq-check.1.gz' 2>&1");
  EXPECT_NE(shown.out.find("bxq-check - check saved bill forms"), std::string::npos) << shown.out;
}

// Every page renders without a warning of the formatter, and the installed one is found by man.
TEST(Install, ManualPagesRenderWithoutWarnings) {
  for (const char* page : {"bxq.1", "bxq-check.1", "bxq-print.1"}) {
    SCOPED_TRACE(page);
    std::string path = std::string(BXQ_SOURCE_DIR) + "/man/" + page;
    Ran warnings = run("groff -man -Tutf8 -ww -z '" + path + "' 2>&1");
    EXPECT_EQ(warnings.status, 0);
    EXPECT_EQ(warnings.out, "");
    Ran shown = run("MANWIDTH=80 man -l '" + path + "' 2>&1 >/dev/null");
    EXPECT_EQ(shown.out, "");
  }
}

// Every option the help of bxq-check names is described in its manual page.
TEST(Install, TheManualPageOfBxqCheckDescribesEveryOptionOfItsHelp) {
  Ran help = run("'" + std::string(BXQ_BINARY_DIR) + "/bxq-check' --help");
  ASSERT_EQ(help.status, 0);
  Ran page = run("MANWIDTH=200 man -l '" + std::string(BXQ_SOURCE_DIR) + "/man/bxq-check.1' 2>/dev/null | col -b");
  ASSERT_EQ(page.status, 0);
  std::set<std::string> options;
  std::regex option(R"((^|\s)(-h|--[a-z-]+))");
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  EXPECT_GE(options.size(), 7u);
  std::size_t start = page.out.find("\nOPTIONS\n"), end = page.out.find("\nJSON OUTPUT\n");
  ASSERT_LT(start, end);
  std::string section = page.out.substr(start, end - start);
  for (const std::string& o : options) {
    // an entry's term: at the start of a line, or after the comma of another spelling
    std::regex term("\n {7}(\\S+, )?" + o + "[ ,=\n]");
    EXPECT_TRUE(std::regex_search(section, term)) << o << " is not an entry of the OPTIONS";
  }
}

// The help of bxq is complete without the README: every setting its manual page names and
// the keys of the main menu.
TEST(Install, TheHelpOfBxqNamesEverySettingOfItsManualPage) {
  Ran help = run("'" + std::string(BXQ_BINARY_DIR) + "/bxq' --help");
  ASSERT_EQ(help.status, 0);
  Ran page = run("MANWIDTH=200 man -l '" + std::string(BXQ_SOURCE_DIR) + "/man/bxq.1' 2>/dev/null | col -b");
  ASSERT_EQ(page.status, 0);
  std::size_t start = page.out.find("\nENVIRONMENT\n"), end = page.out.find("\nFILES\n");
  ASSERT_LT(start, end);
  std::istringstream section(page.out.substr(start, end - start));
  std::regex variable(R"([A-Z][A-Z0-9_]{2,})");
  int named = 0;
  for (std::string line; std::getline(section, line);) {
    if (!line.starts_with("       ") || line[7] == ' ' || line[7] == '\t') continue;  // only an entry's term
    for (auto it = std::sregex_iterator(line.begin(), line.end(), variable); it != std::sregex_iterator(); ++it) {
      std::string name = it->str();
      if (name == "TERM") continue;  // the terminal's own, not a setting of bxq
      ++named;
      EXPECT_NE(help.out.find(name), std::string::npos) << name << " is not in bxq --help";
    }
  }
  EXPECT_GE(named, 10);
  for (const char* text : {"\n  A ", "\n  C ", "\n  Esc "})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

// Each program's help fits the terminal and says where its manual is, for the user who has
// no README.
TEST(Install, EachHelpFitsTheTerminalAndNamesItsManual) {
  for (std::string program : {"bxq", "bxq-check", "bxq-print"}) {
    Ran help = run("'" + std::string(BXQ_BINARY_DIR) + "/" + program + "' --help");
    ASSERT_EQ(help.status, 0) << program;
    EXPECT_NE(help.out.find("man " + program), std::string::npos) << program;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << program << ": " << line;
  }
}

// Every option the help of bxq-print names is described in its manual page.
TEST(Install, TheManualPageOfBxqPrintDescribesEveryOptionOfItsHelp) {
  Ran help = run("'" + std::string(BXQ_BINARY_DIR) + "/bxq-print' --help");
  ASSERT_EQ(help.status, 0);
  Ran page = run("MANWIDTH=200 man -l '" + std::string(BXQ_SOURCE_DIR) + "/man/bxq-print.1' 2>/dev/null | col -b");
  ASSERT_EQ(page.status, 0);
  std::set<std::string> options;
  std::regex option(R"((^|\s)(-[a-z]|--[a-z-]+))");
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  EXPECT_GE(options.size(), 8u);
  std::size_t start = page.out.find("\nOPTIONS\n"), end = page.out.find("\nENVIRONMENT\n");
  ASSERT_LT(start, end);
  std::string section = page.out.substr(start, end - start);
  for (const std::string& o : options) {
    std::regex term("\n {7}(\\S+, )?" + o + "[ ,=\n]");
    EXPECT_TRUE(std::regex_search(section, term)) << o << " is not an entry of the OPTIONS";
  }
}
