#include "formdata/form_data.h"

#include <new>

#include "platform/failure.h"
#include "platform/platform.h"

const std::string& FormData::field(int k) const {
  if (k < 1 || k > form_field_count) throw Failure{failure_code::subscript_out_of_range};
  return fields[k];
}

FormKind form_kind_for(int lines) {
  return lines >= continuation_form_lines ? FormKind::continuation_form : FormKind::main_form;
}

void load_form_data(Platform& io, FormData& form, const std::string& name, int channel, int& lines) {
  lines = 0;
  // Every load starts from empty fields, so that no field of an earlier, longer form survives.
  for (std::string& f : form.fields) f = std::string();
  io.open_input(name, channel);
  try {
    while (lines < form_field_count && !io.at_end(channel)) {
      form.fields[lines + 1] = io.read_line(channel);
      ++lines;
    }
  } catch (const std::bad_alloc&) {
    // A line too long for the memory: the line is given up, the lines before it stand.
    throw Failure{failure_code::out_of_memory};
  }
}
