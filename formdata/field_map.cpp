#include "formdata/field_map.h"

#include "formdata/builtin_tables.h"

namespace {

struct Grid {
  int first_field;
  int lines;
};

Grid grid_of(FormKind kind) {
  return kind == FormKind::main_form ? Grid{field::main_grid_first, field::main_grid_lines}
                                     : Grid{field::continuation_grid_first, field::continuation_grid_lines};
}

constexpr bool is_on(FieldForm form, FormKind kind) {
  return form == FieldForm::both || (form == FieldForm::main) == (kind == FormKind::main_form);
}

// The name of a grid field: its line, then its month, day or year, or its column's label.
std::string grid_field_name(int line, int place) {
  std::string name = "grid line " + std::to_string(line) + " ";
  if (place == field::grid_month) return name + "month";
  if (place == field::grid_day) return name + "day";
  if (place == field::grid_year) return name + "year";
  int column = place - field::grid_first_column + 1;
  return name + std::string(builtin_list[court_code_count + column - 1]);
}

// Named fields do not overlap a grid, nor one another on a form kind.
constexpr bool named_fields_are_apart() {
  for (std::size_t i = 0; i < named_fields.size(); ++i) {
    const FieldName& f = named_fields[i];
    for (FormKind kind : {FormKind::main_form, FormKind::continuation_form}) {
      if (!is_on(f.form, kind)) continue;
      int first = kind == FormKind::main_form ? field::main_grid_first : field::continuation_grid_first;
      int lines = kind == FormKind::main_form ? field::main_grid_lines : field::continuation_grid_lines;
      if (f.line >= first && f.line < first + lines * field::grid_line_width) return false;
      for (std::size_t j = i + 1; j < named_fields.size(); ++j)
        if (named_fields[j].line == f.line && is_on(named_fields[j].form, kind)) return false;
    }
  }
  return true;
}
static_assert(named_fields_are_apart(), "a field has two names");

}  // namespace

namespace {

std::string name_of(FormKind kind, int line) {
  for (const FieldName& f : named_fields)
    if (f.line == line && is_on(f.form, kind)) return std::string(f.name);
  Grid grid = grid_of(kind);
  int offset = line - grid.first_field;
  if (offset < 0 || offset >= grid.lines * field::grid_line_width) return "";
  return grid_field_name(offset / field::grid_line_width + 1, offset % field::grid_line_width);
}

using NameTable = std::array<std::string, form_field_count + 1>;

}  // namespace

const std::string& field_name(FormKind kind, int line) {
  // Built once: a report may name a grid's fields for every message of every form.
  static const std::array<NameTable, 2> names = [] {
    std::array<NameTable, 2> table;
    for (FormKind k : {FormKind::main_form, FormKind::continuation_form})
      for (int l = 1; l <= form_field_count; ++l) table[static_cast<int>(k)][l] = name_of(k, l);
    return table;
  }();
  static const std::string none;
  if (line < 1 || line > form_field_count) return none;
  return names[static_cast<int>(kind)][static_cast<std::size_t>(line)];
}

std::string field_table_markdown() {
  std::string out =
      "# Fields of the saved form\n"
      "\n"
      "Every field of the saved form that the checks of `bxq` and `bxq-check` read, by its line\n"
      "number, with the name `bxq-check --format json` gives it in a message's `field_names`. A form\n"
      "of 344 lines or fewer is a main form, one of 345 or more a continuation form; the two place\n"
      "their service-line grids differently, so some line numbers name a field of each. Every field\n"
      "not listed is carried in the file but not read.\n"
      "\n"
      "This file is generated: `build/bxq-check --list-fields > FIELDS.md`.\n"
      "\n"
      "| field | name | form |\n"
      "|---|---|---|\n";
  for (int line = 1; line <= form_field_count; ++line) {
    std::string main_name = field_name(FormKind::main_form, line);
    std::string continuation_name = field_name(FormKind::continuation_form, line);
    auto row = [&](const std::string& name, std::string_view form) {
      out += "| " + std::to_string(line) + " | " + name + " | " + std::string(form) + " |\n";
    };
    if (!main_name.empty() && main_name == continuation_name) {
      row(main_name, "main and continuation");
      continue;
    }
    if (!main_name.empty()) row(main_name, "main");
    if (!continuation_name.empty()) row(continuation_name, "continuation");
  }
  return out;
}
