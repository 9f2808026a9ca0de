#include "batch/form_notices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "batch/batch_run.h"
#include "formdata/form_data.h"

namespace {

// What the fields of a saved form hold: what is typed on the form (printable ASCII and tabs)
// and, in a file saved with line feeds alone, those line feeds. A NUL is never typed; a letter
// of the code page beyond ASCII may be, now and then, in a name, but never most of a form.
// Here a byte is 1 when it is not such text, NUL included.
constexpr std::array<std::uint8_t, 256> other_bytes = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(1);
  for (int c = 0x20; c < 0x7F; ++c) table[c] = 0;
  table['\t'] = 0;
  table['\n'] = 0;
  return table;
}();

// How far a file read as a form looks like one.
enum class FormLikeness { saved_form, holds_nul, mostly_other_bytes };

// A NUL anywhere, or more other bytes than text and line ends together (a line end counted
// as one byte), is no saved form: a real form is CR LF lines of short typed fields. It runs on
// every check, so a byte costs a lookup and two sums.
FormLikeness form_likeness(const FormData& form, int lines) {
  std::size_t other = 0;
  std::size_t total = static_cast<std::size_t>(lines);
  bool nul = false;
  for (std::string_view field : std::span(form.fields).subspan(1, static_cast<std::size_t>(lines))) {
    total += field.size();
    for (char c : field) {
      other += other_bytes[static_cast<unsigned char>(c)];
      nul |= c == '\0';
    }
  }
  if (nul) return FormLikeness::holds_nul;
  return other * 2 > total ? FormLikeness::mostly_other_bytes : FormLikeness::saved_form;
}

// A file without data is checked as a blank form, whose messages alone would not say why.
constexpr std::string_view no_data_notice =
    "the file is empty (no byte before its end or its end-of-file mark), so it was checked as a blank form: "
    "check that it is the saved form";

std::string line_feeds_notice() {
  return "the file has no CR line ends (only line feeds), so it was read as one field; to check it as a form, "
         "convert its line ends first: sed 's/$/\\r/' FILE | " +
         std::string(batch_program) + " -";
}

std::string not_a_form_notice(FormLikeness likeness) {
  std::string_view why = likeness == FormLikeness::holds_nul ? "it holds a NUL byte"
                                                             : "most of its bytes are neither text nor line ends";
  return "the file does not look like a saved bill form (text with CR LF lines): " + std::string(why) +
         "; it was checked as one all the same: check that it is the saved form";
}

// Whether a form was read as one field because its lines end in line feeds alone: with no
// carriage return all of it is the first field.
bool read_as_one_field(const FormData& form, int lines) {
  return lines == 1 && form.fields[1].find('\n') != std::string::npos;
}

}  // namespace

std::vector<std::string> form_notices(const FormData& form, int lines) {
  std::vector<std::string> notices;
  if (lines == 0) {
    notices.emplace_back(no_data_notice);
    return notices;
  }
  // A file that is no form at all needs no advice on its line ends.
  if (FormLikeness likeness = form_likeness(form, lines); likeness != FormLikeness::saved_form)
    notices.push_back(not_a_form_notice(likeness));
  else if (read_as_one_field(form, lines))
    notices.push_back(line_feeds_notice());
  return notices;
}
