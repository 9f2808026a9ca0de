#include "formdata/message_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "formdata/message_entry.h"

namespace {

constexpr RecordedFields hour_block =
    recorded::fields_by_form({311}, {803}, "TOTAL A hours block");
constexpr RecordedFields case_boxes = recorded::checked_boxes_among({16, 17, 19, 20, 22});

}  // namespace

TEST(RecordedFields, InWordsForTheTableOfMessages) {
  struct Case {
    RecordedFields declared;
    std::string words;
  } cases[] = {
      {recorded::nothing, "none"},
      {recorded::fields({3, 4, 5}, "first assignment month, day, year"), "3, 4, 5 (first assignment month, day, year)"},
      {hour_block, "311 (TOTAL A hours block; 803 on a continuation form)"},
      {case_boxes, "the checked boxes among 16, 17, 19, 20, 22"},
      {recorded::grid_hour_cell, "the hour cell"},
      {recorded::grid_date, "the line's month, day and year"},
      {recorded::grid_columns({8}, "waiting cell"), "the line's waiting cell (column 8)"},
      {recorded::grid_columns({7, 15}, "TOTAL A and TOTAL B cells"),
       "the line's TOTAL A and TOTAL B cells (columns 7 and 15)"},
      {recorded::grid_columns({1, 7, 15}, "cells"), "the line's cells (columns 1, 7 and 15)"},
      {recorded::grid_all_cells, "the line's 15 hour cells"},
  };
  for (const Case& c : cases) EXPECT_EQ(recorded_fields_in_words(c.declared), c.words);
}

// What a rule recorded against what its entry declares: the fields, their order, the form
// kind and the grid line.
TEST(RecordedFields, WhatARuleRecordedAgainstTheDeclaration) {
  const FormKind main = FormKind::main_form, continuation = FormKind::continuation_form;
  FieldList line_3_cells, line_44_cells;  // line 3 of a main form starts at 59, line 44 of a continuation form at 785
  for (int c = 1; c <= 15; ++c) {
    line_3_cells.push_back(61 + c);
    line_44_cells.push_back(787 + c);
  }
  struct Case {
    const char* name;
    RecordedFields declared;
    FormKind kind;
    FieldList fields;
    int grid_line;
    bool agrees;
  } cases[] = {
      {"none", recorded::nothing, main, {}, 0, true},
      {"none with a field", recorded::nothing, main, {12}, 0, false},
      {"none with a grid line", recorded::nothing, main, {}, 1, false},
      {"listed", recorded::fields({3, 4, 5}, ""), main, {3, 4, 5}, 0, true},
      {"listed on a continuation form", recorded::fields({3, 4, 5}, ""), continuation, {3, 4, 5}, 0, true},
      {"listed, another order", recorded::fields({3, 4, 5}, ""), main, {3, 5, 4}, 0, false},
      {"listed, one missing", recorded::fields({3, 4, 5}, ""), main, {3, 4}, 0, false},
      {"listed with a grid line", recorded::fields({3, 4, 5}, ""), main, {3, 4, 5}, 2, false},
      {"by form, main", hour_block, main, {311}, 0, true},
      {"by form, continuation", hour_block, continuation, {803}, 0, true},
      {"by form, the main field on a continuation form", hour_block, continuation, {311}, 0, false},
      {"checked among, two", case_boxes, main, {16, 22}, 0, true},
      {"checked among, all", case_boxes, main, {16, 17, 19, 20, 22}, 0, true},
      {"checked among, one", case_boxes, main, {17}, 0, false},
      {"checked among, out of order", case_boxes, main, {22, 16}, 0, false},
      {"checked among, twice", case_boxes, main, {16, 16}, 0, false},
      {"checked among, another box", case_boxes, main, {16, 18}, 0, false},
      {"hour cell, first of line 1", recorded::grid_hour_cell, main, {26}, 1, true},
      {"hour cell, last of line 3", recorded::grid_hour_cell, main, {76}, 3, true},
      {"hour cell, the year of line 3", recorded::grid_hour_cell, main, {61}, 3, false},
      {"hour cell of another line", recorded::grid_hour_cell, main, {26}, 3, false},
      {"hour cell without a grid line", recorded::grid_hour_cell, main, {26}, 0, false},
      {"hour cell, two of them", recorded::grid_hour_cell, main, {26, 27}, 1, false},
      {"hour cell, continuation line 1", recorded::grid_hour_cell, continuation, {14}, 1, true},
      {"date of line 3", recorded::grid_date, main, {59, 60, 61}, 3, true},
      {"date of continuation line 1", recorded::grid_date, continuation, {11, 12, 13}, 1, true},
      {"date, the main form's on a continuation form", recorded::grid_date, continuation, {23, 24, 25}, 1, false},
      {"line 17 of a main form", recorded::grid_date, main, {311, 312, 313}, 17, false},
      {"line 44 of a continuation form", recorded::grid_all_cells, continuation, line_44_cells, 44, true},
      {"waiting cell", recorded::grid_columns({8}, ""), main, {69}, 3, true},
      {"totals", recorded::grid_columns({7, 15}, ""), main, {68, 76}, 3, true},
      {"totals, the other way", recorded::grid_columns({7, 15}, ""), main, {76, 68}, 3, false},
      {"all cells", recorded::grid_all_cells, main, line_3_cells, 3, true},
      {"all cells, one short", recorded::grid_all_cells, main, {62, 63}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(records_declared_fields(c.declared, c.kind, c.fields, c.grid_line), c.agrees);
  }
}

TEST(MessageEntry, SeverityFromTheFirstWordAndWellFormedIdentifiersAndTexts) {
  EXPECT_EQ(severity_name(Severity::error), "ERROR");
  EXPECT_EQ(severity_name(Severity::warning), "WARNING");
  EXPECT_EQ(severity_name(Severity::note), "NOTE");
  EXPECT_EQ(MessageEntry("a.b", recorded::nothing, "WARNING: X\n         Y").severity, Severity::warning);
  EXPECT_EQ(MessageEntry("a.b", recorded::nothing, "ERROR: X").severity, Severity::error);
  for (const char* id : {"grid.over-24", "a-rate.c112-s12s"}) EXPECT_TRUE(is_message_identifier(id)) << id;
  for (const char* id : {"grid", ".x", "x.", "a.b.c", "Grid.x", "grid.x y"}) EXPECT_FALSE(is_message_identifier(id)) << id;
  for (const char* text : {"ERROR: ({a}) {b c}", "NOTE: X\n      Y", "WARNING: {A+B}"})
    EXPECT_TRUE(is_message_text(text)) << text;
  for (const char* text : {"ERRORS: X", "error: X", "ERROR: {a", "ERROR: a}", "ERROR: {}", "ERROR: {{a}}",
                           "ERROR: {a\n}"})
    EXPECT_FALSE(is_message_text(text)) << text;
}
