#ifndef FORMDATA_MESSAGE_FIELDS_H
#define FORMDATA_MESSAGE_FIELDS_H
// The form fields a message records: the list a message holds, and what a message's entry
// declares of it, from which the table of messages writes the fields in words and against
// which what a rule recorded is checked.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/form_data.h"

// The form fields a message is about, held in place: recording a message allocates nothing.
// No message names more than the 15 hour cells of a grid line.
class FieldList {
 public:
  static constexpr std::size_t capacity = 15;
  using value_type = int;
  using iterator = const int*;
  using const_iterator = const int*;

  constexpr FieldList() = default;
  constexpr FieldList(std::initializer_list<int> fields) {
    for (int f : fields) push_back(f);
  }
  FieldList(const std::vector<int>& fields) {  // NOLINT: the rules pass lists they built as vectors
    for (int f : fields) push_back(f);
  }
  // More fields than the capacity is a fault of the rules, raised as std::length_error.
  constexpr void push_back(int field) {
    if (count_ == capacity) too_many();
    fields_[count_++] = field;
  }
  constexpr std::size_t size() const { return count_; }
  constexpr bool empty() const { return count_ == 0; }
  constexpr const int* begin() const { return fields_.data(); }
  constexpr const int* end() const { return fields_.data() + count_; }
  constexpr int operator[](std::size_t i) const { return fields_[i]; }

  friend constexpr bool operator==(const FieldList& a, const FieldList& b) {
    return a.count_ == b.count_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const FieldList& a, const std::vector<int>& b) {
    return a.count_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  [[noreturn]] static void too_many();
  std::array<int, capacity> fields_{};
  std::uint8_t count_ = 0;
};

// Which fields a message records.
enum class RecordedKind : std::uint8_t {
  none,            // no field
  listed,          // the fields listed, in their order
  checked_among,   // the boxes found checked among those listed, two or more, in their order
  grid_hour_cell,  // one hour cell of the message's grid line
  grid_date,       // the grid line's month, day and year
  grid_columns,    // the grid line's cells of the columns listed
  grid_all_cells,  // the grid line's 15 hour cells
};

// What a message's entry declares of the fields the message records.
struct RecordedFields {
  RecordedKind kind = RecordedKind::none;
  FieldList fields;                // listed, checked_among: field numbers; grid_columns: columns 1 to 15
  FieldList continuation_fields;   // listed: the fields on a continuation form, where they differ
  std::string_view gloss = {};     // listed, grid_columns: what the fields are, in words
};

namespace recorded {

inline constexpr RecordedFields nothing{};
inline constexpr RecordedFields grid_hour_cell{RecordedKind::grid_hour_cell, {}, {}, {}};
inline constexpr RecordedFields grid_date{RecordedKind::grid_date, {}, {}, {}};
inline constexpr RecordedFields grid_all_cells{RecordedKind::grid_all_cells, {}, {}, {}};

// The same fields every time; `gloss` names them, as in "first assignment month, day, year".
constexpr RecordedFields fields(FieldList lines, std::string_view gloss) {
  return {RecordedKind::listed, lines, {}, gloss};
}
// Fields that a continuation form keeps at other lines than a main form.
constexpr RecordedFields fields_by_form(FieldList main_form, FieldList continuation_form, std::string_view gloss) {
  return {RecordedKind::listed, main_form, continuation_form, gloss};
}
// The boxes that the rule found checked, of those listed.
constexpr RecordedFields checked_boxes_among(FieldList boxes) { return {RecordedKind::checked_among, boxes, {}, {}}; }
// Cells of the grid line by their columns; `gloss` names them, as in "waiting cell".
constexpr RecordedFields grid_columns(FieldList columns, std::string_view gloss) {
  return {RecordedKind::grid_columns, columns, {}, gloss};
}

}  // namespace recorded

// The declared fields in words, for the table of messages: "3, 4, 5 (first assignment month,
// day, year)", "the checked boxes among 16, 17, 19, 20, 22", "the hour cell", "none".
std::string recorded_fields_in_words(const RecordedFields& declared);
// Whether a message recorded on a form of that kind, with those fields and that grid line
// (0 for none), records what its entry declares.
bool records_declared_fields(const RecordedFields& declared, FormKind kind, const FieldList& fields, int grid_line);

#endif
