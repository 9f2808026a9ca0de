#include "rules/rule_sequence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "formdata/message_table.h"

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
  std::string generated = message_table_markdown(message_catalog());
  std::string committed = file_text(std::string(BXQ_SOURCE_DIR) + "/MESSAGES.md");
  EXPECT_EQ(committed, generated)
      << "MESSAGES.md differs from the messages of the rules; refresh it with: build/bxq-check --list-messages > "
         "MESSAGES.md";
  Ran listed = run_command(std::string(BXQ_BINARY_DIR) + "/bxq-check --list-messages");
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.output, generated);
}

// The header first, then every group's messages, each once: an identifier names one message.
TEST(MessageCatalog, EveryMessageOnceUnderAnIdentifierOfItsOwn) {
  std::span<const MessageEntry* const> catalog = message_catalog();
  ASSERT_FALSE(catalog.empty());
  EXPECT_EQ(catalog.front(), &header_message);
  std::set<std::string_view> ids;
  for (const MessageEntry* entry : catalog) EXPECT_TRUE(ids.insert(entry->id).second) << entry->id << " twice";
}

// The JSON report read by Python's parser: whole forms against the plain output, cases of
// messages with the fields they record, and every message given named in the table.
TEST(MessageCatalog, TheJsonReportAsAProgramReadsIt) {
  if (run_command("python3 --version").status != 0) GTEST_SKIP() << "python3 is not installed";
  Ran ran = run_command("python3 " + std::string(BXQ_SOURCE_DIR) + "/tests/e2e/json_report.py " +
                        std::string(BXQ_BINARY_DIR) + "/bxq-check");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find(std::to_string(message_catalog().size()) + " identifiers: ok"), std::string::npos)
      << ran.output;
}
