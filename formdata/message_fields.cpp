#include "formdata/message_fields.h"

#include <stdexcept>

#include "formdata/builtin_tables.h"
#include "formdata/field_map.h"

void FieldList::too_many() { throw std::length_error("a message names more fields than a field list holds"); }

namespace {

// Numbers joined as a list in words: "7", "7 and 15", "7, 8 and 15"; or all by commas.
std::string number_list(const FieldList& numbers, bool with_and) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += with_and && i + 1 == numbers.size() ? " and " : ", ";
    out += std::to_string(numbers[i]);
  }
  return out;
}

// Whether `found` is two or more of `among`, in its order.
bool two_or_more_of(const FieldList& found, const FieldList& among) {
  const int* next = among.begin();
  for (int field : found) {
    next = std::find(next, among.end(), field);
    if (next == among.end()) return false;
    ++next;
  }
  return found.size() >= 2;
}

}  // namespace

std::string recorded_fields_in_words(const RecordedFields& declared) {
  switch (declared.kind) {
    case RecordedKind::none: return "none";
    case RecordedKind::listed: {
      std::string words = number_list(declared.fields, false) + " (" + std::string(declared.gloss);
      if (!declared.continuation_fields.empty())
        words += "; " + number_list(declared.continuation_fields, false) + " on a continuation form";
      return words + ")";
    }
    case RecordedKind::checked_among: return "the checked boxes among " + number_list(declared.fields, false);
    case RecordedKind::grid_hour_cell: return "the hour cell";
    case RecordedKind::grid_date: return "the line's month, day and year";
    case RecordedKind::grid_columns:
      return "the line's " + std::string(declared.gloss) + (declared.fields.size() == 1 ? " (column " : " (columns ") +
             number_list(declared.fields, true) + ")";
    case RecordedKind::grid_all_cells: return "the line's " + std::to_string(grid_column_count) + " hour cells";
  }
  return "";
}

bool records_declared_fields(const RecordedFields& declared, FormKind kind, const FieldList& fields, int grid_line) {
  bool continuation = kind == FormKind::continuation_form;
  switch (declared.kind) {
    case RecordedKind::none: return fields.empty() && grid_line == 0;
    case RecordedKind::listed:
      return grid_line == 0 && fields == (continuation && !declared.continuation_fields.empty()
                                              ? declared.continuation_fields
                                              : declared.fields);
    case RecordedKind::checked_among: return grid_line == 0 && two_or_more_of(fields, declared.fields);
    default: break;
  }
  int lines = continuation ? field::continuation_grid_lines : field::main_grid_lines;
  if (grid_line < 1 || grid_line > lines) return false;
  // The fields of a grid line follow from its first one, as the grid's rules find them.
  int base = (continuation ? field::continuation_grid_first : field::main_grid_first) +
             field::grid_line_width * (grid_line - 1);
  auto cell = [base](int column) { return base + field::grid_first_column + column - 1; };
  FieldList expected;
  switch (declared.kind) {
    case RecordedKind::grid_hour_cell:
      return fields.size() == 1 && fields[0] >= cell(1) && fields[0] <= cell(grid_column_count);
    case RecordedKind::grid_date:
      expected = {base + field::grid_month, base + field::grid_day, base + field::grid_year};
      break;
    case RecordedKind::grid_columns:
      for (int column : declared.fields) expected.push_back(cell(column));
      break;
    default:
      for (int column = 1; column <= grid_column_count; ++column) expected.push_back(cell(column));
      break;
  }
  return fields == expected;
}
