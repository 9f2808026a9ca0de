#include "tests/support/saved_form.h"

const std::map<int, std::string> assignment_date_fields{{3, "01"}, {4, "15"}, {5, "2026"}};

std::string saved_form(int lines, const std::map<int, std::string>& fields) {
  std::string out;
  for (int k = 1; k <= lines; ++k) {
    auto it = fields.find(k);
    if (it != fields.end()) out += it->second;
    out += "\r\n";
  }
  return out;
}

std::string overflowing_continuation_form() {
  std::map<int, std::string> fields = assignment_date_fields;
  for (int line = 0; line < 44; ++line) {
    int first = 11 + 18 * line;
    fields[first] = "02";
    fields[first + 1] = "03";
    fields[first + 2] = "2026";
    for (int column = 0; column < 15; ++column) fields[first + 3 + column] = "X";
  }
  return saved_form(810, fields);
}
