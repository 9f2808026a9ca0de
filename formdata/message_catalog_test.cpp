#include "formdata/message_catalog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Ran {
  int status = -1;
  std::string output;
};

// Runs a command line through the shell; its output and error output together.
Ran run_command(const std::string& command) {
  Ran ran;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return ran;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) ran.output.append(buf, n);
  int wstatus = ::pclose(pipe);
  ran.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return ran;
}

}  // namespace

TEST(MessageCatalog, TheCommittedTableIsTheGeneratedOne) {
  std::string committed = file_text(std::string(BXQ_SOURCE_DIR) + "/MESSAGES.md");
  EXPECT_EQ(committed, message_table_markdown())
      << "MESSAGES.md differs from the catalog; refresh it with: build/bxq-check --list-messages > MESSAGES.md";
  Ran listed = run_command(std::string(BXQ_BINARY_DIR) + "/bxq-check --list-messages");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.output, message_table_markdown());
}

TEST(MessageCatalog, SeverityNames) {
  EXPECT_EQ(severity_name(Severity::error), "ERROR");
  EXPECT_EQ(severity_name(Severity::warning), "WARNING");
  EXPECT_EQ(severity_name(Severity::note), "NOTE");
}

// The JSON report read by Python's parser: whole forms against the plain output, a case per
// identifier with the fields it records, and every identifier given by some case.
TEST(MessageCatalog, EveryMessageOfTheJsonReportAsAProgramReadsIt) {
  if (run_command("python3 --version").status != 0) GTEST_SKIP() << "python3 is not installed";
  Ran ran = run_command("python3 " + std::string(BXQ_SOURCE_DIR) + "/tests/e2e/json_report.py " +
                        std::string(BXQ_BINARY_DIR) + "/bxq-check");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find(std::to_string(message_catalog.size()) + " identifiers: ok"), std::string::npos)
      << ran.output;
}
