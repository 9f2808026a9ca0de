#include "rules/rule_sequence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "formdata/message_table.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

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

// Whole saved forms through every rule group, compared with the complete message list.

namespace {

using Lines = std::vector<std::string>;

// The day the forms are checked on.
const std::string check_day = "11-05-1992";

// The two warnings every main form gets, the docket one first.
Lines docket_warning() {
  return {"WARNING: EVEN THOUGH AN ERROR MESSAGE IS NOT GENERATED DURING THE",
          "         DOCKET ENTRY COMPARISONS, DOCKET ENTRIES MAY STILL BE",
          "         REQUIRED IF PREVIOUS BILLS SUBMITTED ON THIS NAC PLUS THIS",
          "         BILL EXCEED THE THRESHOLD FOR THE TYPE OF CASE", sep};
}

Lines submission_warning(const std::string& submitted) {
  return {"WARNING: THE SUBMISSION DATE ON YOUR FORM IS " + submitted + ". BXQ",
          "         FORM AUTOMATICALLY INSERTS THE CURRENT COMPUTER DATE",
          "         (NOV 5, 1992) ON A BLANK FORM. IF YOU WANT A DIFFERENT",
          "         DATE, PLEASE ENTER IT MANUALLY IN THE SUBMISSION DATE FIELD", sep};
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(FullSequenceForms, CorrectMainFormGivesOnlyTheTwoStandingWarnings) {
  RuleFixture f;
  EXPECT_EQ(check_form_file(f, "full_check_correct_main.SAV", check_day), 344);
  EXPECT_EQ(f.appended(), docket_warning() + submission_warning("11-02-1992"));
}

TEST(FullSequenceForms, FaultyMainFormGivesEveryMessageInOrder) {
  RuleFixture f;
  EXPECT_EQ(check_form_file(f, "full_check_faulty_main.SAV", check_day), 344);
  Lines expected = Lines{
      "ERROR: THE DAY (31) IN THE FIRST ASSIGNMENT DATE (09/31/1992)", "       IS INCORRECT", sep,
      "ERROR: \"555\" IS NOT A VALID COURT CODE", sep,
      "WARNING: JURY CODE IS A SMALL CASE \"j\"", sep,
      "ERROR: THE YEAR () IN THE DATE OF SERVICE (10/15/)", "       ON LINE NUMBER  2 IS INCORRECT", sep,
      "ERROR: THE WAIT TIME ( 1.5 )FOR THE SERVICE DATE ", "       10/16/1992 ON LINE NUMBER  3 EXCEEDS ONE HOUR", sep,
      "WARNING: THE NON TRAVEL EXPENSES ($ 30.00) ARE $25 OR GREATER.",
      "         CHECK THE POLICIES AND PROCEDURES MANUAL", sep,
      "ERROR: THE HOURS (11.3) IN THE", "       TOTAL A HOURS OF THE BILL SUMMARY ARE NOT IN QUARTER",
      "       HOUR (.25) INCREMENTS", sep,
      "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
      "       A RATE IS 50 DOLLARS. THE CORRECT RATE IS 35 DOLLARS", sep,
      "WARNING: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT AN",
      "         INVALID COURT CODE (555) HAS BEEN ENTERED. THE", "         NON PROBATE COURT RATE WILL BE ASSUMED", sep,
      "ERROR: THE OTHER CRIMINAL CASE CODE BOX IS CHECKED BUT THE",
      "       B RATE IS 35 DOLLARS. THE CORRECT RATE IS 25 DOLLARS", sep,
      "ERROR: EXTRA A HOURS (2.5) ARE GREATER THAN ZERO", "       BUT THE CONTINUATION SHEET BOX IS NOT CHECKED", sep};
  expected = expected + docket_warning() +
             Lines{"ERROR: EITHER BOTH THE DOCKET ENTRIES ATTACHED AND THE NO DOCKET",
                   "       ENTRIES ATTACHED BOXES ARE CHECKED OR NEITHER BOX IS CHECKED", sep,
                   // a court code that is not in the table still counts as a district court here
                   "ERROR: A DISTRICT COURT CODE IS ENTERED, THE OTHER CRIMINAL CASE",
                   "       TYPE BOX IS CHECKED AND THE TOTAL BILL ($812.50) EXCEEDS",
                   "       $500 BUT THE DOCKET ENTRIES ATTACHED BOX IS NOT CHECKED", sep,
                   "ERROR: MORE THAN ONE CASE STATUS CODE BOX IS CHECKED, THE BOXES ARE:", "       - INTERIM BILL",
                   "       - TRIAL REP CONCLUDED OR CASE TRANSFERED TO ANOTHER ATTORNEY", sep} +
             submission_warning("NOV 2, 1992");
  EXPECT_EQ(f.appended(), expected);
}

TEST(FullSequenceForms, CorrectContinuationFormGivesOnlyTheHeader) {
  RuleFixture f;
  EXPECT_EQ(check_form_file(f, "full_check_correct_continuation.SAV", check_day), 804);
  EXPECT_EQ(f.ctx.form_kind, FormKind::continuation_form);
  EXPECT_EQ(f.messages.next_line - 2, 3);  // the last line to show
}

TEST(FullSequenceForms, OverflowingFormFillsTheListAndRaisesListFull) {
  RuleFixture f;
  try {
    check_form_file(f, "overflowing_main.SAV", check_day);
    FAIL() << "the list did not overflow";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, failure_code::message_list_full);
  }
  EXPECT_TRUE(f.messages.full());
  // Each grid line gives 69 lines; the 900th is the last text line of line 13's year message,
  // whose separator no longer fits.
  EXPECT_EQ(f.messages.lines[899], "ERROR: THE YEAR () IN THE DATE OF SERVICE (//)");
  EXPECT_EQ(f.messages.lines[900], "       ON LINE NUMBER  13 IS INCORRECT");
}

}  // namespace
