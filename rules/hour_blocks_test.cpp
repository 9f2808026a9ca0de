#include "rules/hour_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formdata/field_map.h"
#include "platform/failure.h"
#include "tests/support/rule_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string negative_a = "       TOTAL A HOURS BLOCK ARE LESS THAN 0.0";
const std::string quarter_a = "       TOTAL A HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS";
const std::string negative_b = "       TOTAL B HOURS BLOCK ARE LESS THAN 0.0";
const std::string quarter_b = "       TOTAL B HOURS BLOCK ARE NOT IN QUARTER HOUR (.25) INCREMENTS";

std::string first_line(const std::string& text) { return "ERROR: THE HOURS (" + text + ") IN THE "; }

struct BlockCase {
  std::string text;
  bool negative;
  bool off_quarter;
};

// The messages one block gives, from the TOTAL A or TOTAL B wording.
Lines expected_for(const BlockCase& c, const std::string& negative, const std::string& quarter) {
  Lines lines;
  if (c.negative) lines.insert(lines.end(), {first_line(c.text), negative, sep});
  if (c.off_quarter) lines.insert(lines.end(), {first_line(c.text), quarter, sep});
  return lines;
}

const BlockCase block_cases[] = {
    {"", false, false},
    {"none", false, false},
    {"7.5", false, false},
    {"7.25", false, false},
    {"7.75", false, false},
    {"7.1", false, true},
    {"-0.25", true, false},
    {"-0.5", true, false},
    {"-0.3", true, true},
    {"2.00001", false, false},  // rounded to four decimals first
    {"2.0001", false, true},
    {"2.00006", false, true},  // rounds up to 2.0001
    {"  2.5", false, false},
    {"  2.6 ", false, true},  // quoted with its spaces
    {"$12", false, false},
};

TEST(CheckHourBlocks, EachBlockAlone) {
  for (const BlockCase& c : block_cases) {
    SCOPED_TRACE("[" + c.text + "]");
    RuleFixture a;
    a.set(field::total_a_block, c.text);
    check_hour_blocks(a.ctx);
    EXPECT_EQ(a.appended(), expected_for(c, negative_a, quarter_a));

    RuleFixture b;
    b.set(field::total_b_block, c.text);
    check_hour_blocks(b.ctx);
    EXPECT_EQ(b.appended(), expected_for(c, negative_b, quarter_b));
  }
}

TEST(CheckHourBlocks, TotalABeforeTotalB) {
  RuleFixture f;
  f.set(field::total_a_block, "1.1").set(field::total_b_block, "-1");
  check_hour_blocks(f.ctx);
  EXPECT_EQ(f.appended(), (Lines{first_line("1.1"), quarter_a, sep, first_line("-1"), negative_b, sep}));
  ASSERT_EQ(f.messages.records.size(), 3u);
  EXPECT_EQ(f.messages.records[1].entry->id, "hour-blocks.total-a-not-quarter-hour");
  EXPECT_EQ(f.messages.records[1].fields, std::vector<int>{field::total_a_block});
  EXPECT_EQ(f.messages.records[2].entry->id, "hour-blocks.total-b-negative");
  EXPECT_EQ(f.messages.records[2].fields, std::vector<int>{field::total_b_block});
}

TEST(CheckHourBlocks, ContinuationFormUsesItsOwnFieldsWithTheSameTexts) {
  RuleFixture f;
  f.ctx.form_kind = FormKind::continuation_form;
  f.set(field::total_a_block, "-0.3").set(field::total_b_block, "-0.3");
  f.set(field::continuation_total_a_block, "-0.3").set(field::continuation_total_b_block, "  2.5");
  check_continuation_hour_blocks(f.ctx);
  EXPECT_EQ(f.appended(), (Lines{first_line("-0.3"), negative_a, sep, first_line("-0.3"), quarter_a, sep}));
  ASSERT_EQ(f.messages.records.size(), 3u);
  EXPECT_EQ(f.messages.records[1].entry->id, "hour-blocks.total-a-negative");
  EXPECT_EQ(f.messages.records[1].fields, std::vector<int>{field::continuation_total_a_block});

  RuleFixture b;
  b.ctx.form_kind = FormKind::continuation_form;
  b.set(field::continuation_total_b_block, "7.1");
  check_continuation_hour_blocks(b.ctx);
  EXPECT_EQ(b.appended(), (Lines{first_line("7.1"), quarter_b, sep}));
}

TEST(CheckHourBlocks, ValueTooLargeRaisesOverflow) {
  RuleFixture f;
  f.set(field::total_a_block, "1E15");
  try {
    check_hour_blocks(f.ctx);
    FAIL() << "no failure raised";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, failure_code::overflow);
  }
}

}  // namespace
