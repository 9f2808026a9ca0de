#include "formdata/form_data.h"

#include <new>
#include <span>

#include "platform/failure.h"
#include "platform/numbered_channels.h"

FormKind form_kind_for(int lines) {
  return lines >= continuation_form_lines ? FormKind::continuation_form : FormKind::main_form;
}

namespace {

// Fields up to this size keep their storage from one load to the next, so that a batch of
// forms assigns its fields without allocating; a longer one left after the lines of a load
// gives its storage back (the channels give back that of a long one read over).
constexpr std::size_t kept_field_capacity = 64;

void empty_fields(FormData& form, int from) {
  for (int k = from; k <= form_field_count; ++k) {
    std::string& f = form.fields[k];
    if (f.capacity() > kept_field_capacity)
      std::string().swap(f);  // a move from an empty string would keep the storage
    else
      f.clear();
  }
}

}  // namespace

void load_form_data(NumberedChannels& files, FormData& form, const std::string& name, int channel, int& lines) {
  lines = 0;
  // Every load ends with empty fields after its lines, however it ends, so that no field of an
  // earlier, longer form survives; the fields it reads are assigned over.
  struct EmptyTheRest {
    FormData& form;
    int& lines;
    ~EmptyTheRest() { empty_fields(form, lines + 1); }
  } empty_the_rest{form, lines};
  files.open_input(name, channel);
  try {
    files.read_lines(channel, std::span(form.fields).subspan(1), lines);
  } catch (const std::bad_alloc&) {
    // A line too long for the memory: the line is given up, the lines before it stand.
    throw Failure{failure_code::out_of_memory};
  }
}
