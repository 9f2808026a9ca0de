#include "formdata/form_data.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>

#include "platform/failure.h"
#include "platform/numbered_channels.h"

namespace {

// Gives back the room of a read that ran out of memory: the lines stored move into a text of
// their own size, and the rest, which may be most of the memory there is, is let go at once.
// Without room even for them, they are given up too.
void keep_only_the_lines(FormData& form, int& lines) {
  std::span<std::string_view> stored = std::span(form.fields).subspan(1, static_cast<std::size_t>(lines));
  std::size_t size = 0;
  for (std::string_view field : stored) size += field.size();
  ReadText kept;
  try {
    kept.bytes = std::make_unique_for_overwrite<char[]>(size);
  } catch (const std::bad_alloc&) {
    lines = 0;
    form.text = ReadText{};
    return;
  }
  kept.capacity = size;
  char* at = kept.bytes.get();
  for (std::string_view& field : stored) {
    std::copy(field.begin(), field.end(), at);
    field = std::string_view(at, field.size());
    at += field.size();
  }
  form.text = std::move(kept);
}

}  // namespace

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
    keep_only_the_lines(form, lines);
    throw Failure{failure_code::out_of_memory};
  }
}
