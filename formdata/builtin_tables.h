#ifndef FORMDATA_BUILTIN_TABLES_H
#define FORMDATA_BUILTIN_TABLES_H
// The court-code table and the grid-column labels, filled at start-up from the built-in list.

#include <array>
#include <string>
#include <string_view>

constexpr int court_code_count = 155;
constexpr int grid_column_count = 15;
constexpr int builtin_item_count = court_code_count + grid_column_count;

struct BuiltinTables {
  std::array<std::string, court_code_count + 1> court_codes;        // index 1..155
  std::array<std::string, grid_column_count + 1> grid_labels;       // index 1..15
};

// The built-in list of 170 items: the court codes, then the grid-column labels.
extern const std::array<std::string_view, builtin_item_count> builtin_list;

// Takes the items of the built-in list strictly in order into the two tables; raises code 4
// when the list has no more items.
void fill_builtin_tables(BuiltinTables& tables);

#endif
