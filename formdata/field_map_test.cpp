#include "formdata/field_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

TEST(FieldNames, EachFieldTheChecksReadIsNamedForItsFormKind) {
  struct Case {
    FormKind kind;
    int line;
    std::string name;
  } cases[] = {
      {FormKind::main_form, 3, "first assignment month"},
      {FormKind::continuation_form, 10, "second assignment year"},
      {FormKind::main_form, 11, "court code"},
      {FormKind::continuation_form, 11, "grid line 1 month"},
      {FormKind::main_form, 23, "grid line 1 month"},
      {FormKind::main_form, 26, "grid line 1 PRE-TRIAL HEARING"},
      {FormKind::main_form, 33, "grid line 1 WAITING, CONT., DEFAULT, WITHDRAWAL"},
      {FormKind::main_form, 40, "grid line 1 TOTAL B"},
      {FormKind::main_form, 41, "grid line 2 month"},
      {FormKind::main_form, 310, "grid line 16 TOTAL B"},
      {FormKind::continuation_form, 802, "grid line 44 TOTAL B"},
      {FormKind::main_form, 311, "TOTAL A hours block"},
      {FormKind::continuation_form, 803, "TOTAL A hours block"},
      {FormKind::main_form, 344, "CONTINUATION SHEET box"},
      // fields the checks do not read
      {FormKind::main_form, 1, ""},
      {FormKind::main_form, 21, ""},
      {FormKind::main_form, 313, ""},
      {FormKind::main_form, 803, ""},
      {FormKind::continuation_form, 311, "grid line 17 INVESTIGATION"},
      {FormKind::continuation_form, 805, ""},
      {FormKind::main_form, 0, ""},
      {FormKind::main_form, 901, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line));
    EXPECT_EQ(field_name(c.kind, c.line), c.name);
  }
}

TEST(FieldNames, NoTwoFieldsOfAFormKindShareAName) {
  for (FormKind kind : {FormKind::main_form, FormKind::continuation_form}) {
    std::set<std::string> names;
    int named = 0;
    for (int line = 1; line <= form_field_count; ++line) {
      std::string name = field_name(kind, line);
      if (name.empty()) continue;
      ++named;
      EXPECT_TRUE(names.insert(name).second) << name;
    }
    // the dates, the grid, and the fields under it
    EXPECT_EQ(named, kind == FormKind::main_form ? 6 + 7 + 16 * 18 + 18 : 6 + 44 * 18 + 2);
  }
}

TEST(FieldNames, TheCommittedTableIsTheGeneratedOne) {
  std::ifstream in(std::string(BXQ_SOURCE_DIR) + "/FIELDS.md", std::ios::binary);
  std::ostringstream committed;
  committed << in.rdbuf();
  EXPECT_EQ(committed.str(), field_table_markdown())
      << "FIELDS.md differs from the field map; refresh it with: build/bxq-check --list-fields > FIELDS.md";
}
