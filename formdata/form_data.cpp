#include "formdata/form_data.h"

#include <algorithm>
#include <new>
#include <span>

#include "platform/failure.h"
#include "platform/numbered_channels.h"

FormKind form_kind_for(int lines) {
  return lines >= continuation_form_lines ? FormKind::continuation_form : FormKind::main_form;
}

void load_form_data(NumberedChannels& files, FormData& form, const std::string& name, int channel, int& lines) {
  lines = 0;
  // Every load ends with empty fields after its lines, however it ends, so that no field of an
  // earlier, longer form survives; the fields it reads are assigned over.
  struct EmptyTheRest {
    FormData& form;
    int& lines;
    ~EmptyTheRest() { std::fill(form.fields.begin() + lines + 1, form.fields.end(), std::string_view()); }
  } empty_the_rest{form, lines};
  try {
    files.open_input(name, channel);
  } catch (...) {
    form.text = ReadText{};  // no field views it any more, and a file that is not there needs no room
    throw;
  }
  try {
    files.read_lines(channel, form.text, std::span(form.fields).subspan(1), lines);
  } catch (const std::bad_alloc&) {
    // A line too long for the memory: the line is given up, the lines before it stand.
    throw Failure{failure_code::out_of_memory};
  }
}
