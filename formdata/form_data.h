#ifndef FORMDATA_FORM_DATA_H
#define FORMDATA_FORM_DATA_H
// The form-data array: field k is line k of the saved form, 900 fields, read-only for rules.

#include <array>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/read_text.h"

class NumberedChannels;

constexpr int form_field_count = 900;
// A form of this many lines or more is a continuation form.
constexpr int continuation_form_lines = 345;

struct FormData {
  // Index 1..900; 0 unused. Views into `text` after a load; whoever puts a field in by hand
  // keeps its text alive while the form is in use.
  std::array<std::string_view, form_field_count + 1> fields;
  ReadText text;  // the bytes of the last load
  // Field k, 1 <= k <= 900; other numbers raise code 9. Inline: the rules read fields by the
  // hundred per check.
  std::string_view field(int k) const {
    if (k < 1 || k > form_field_count) throw Failure{failure_code::subscript_out_of_range};
    return fields[static_cast<std::size_t>(k)];
  }
};

enum class FormKind { main_form = 0, continuation_form = 1 };

// The form kind for a load of n lines.
FormKind form_kind_for(int lines);

// Reads file `name` into the form data on `channel`: stores lines 1 to at most 900 and leaves
// every field after them empty. `lines` counts the lines stored so far, so that it still holds them when a
// read raises its failure; a line that does not fit in the memory raises code 7. The channel is
// left open for the caller to close.
void load_form_data(NumberedChannels& files, FormData& form, const std::string& name, int channel, int& lines);

#endif
