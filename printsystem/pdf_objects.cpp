#include "printsystem/pdf_objects.h"

#include <zlib.h>

#include <cassert>
#include <cstdio>
#include <vector>

#include "platform/failure.h"
#include "printsystem/pdf_syntax.h"

namespace {

// Streams are compressed for speed rather than the last byte: text compresses well at any level.
constexpr int compression_level = 1;

[[noreturn]] void out_of_memory() { throw Failure{failure_code::out_of_memory}; }

// An entry of a table of objects: its offset (or, free, the next free number), exactly 20 bytes.
void append_entry(std::string& out, std::uint64_t offset_or_next, bool in_use, bool head = false) {
  char text[21];
  std::snprintf(text, sizeof text, "%010llu %05u %c\r\n", static_cast<unsigned long long>(offset_or_next),
                head ? 65535u : 0u, in_use ? 'n' : 'f');
  out.append(text, 20);
}

}  // namespace

struct PdfObjects::State {
  PdfSink sink;
  std::uint32_t reserved = 0;
  std::string out;            // bytes not yet handed to the sink
  std::uint64_t written = 0;  // bytes handed to the sink
  std::uint32_t next_object = 0;
  std::vector<std::uint64_t> reserved_offsets;  // of objects 1 on, once written
  // The section being written: its first object and the offsets of its objects from that one.
  std::uint32_t section_first = 0;
  std::vector<std::uint64_t> section_offsets;
  std::uint64_t previous_table = 0;  // where the last section's table begins
  bool first_section = true;
  std::string compressed;
  z_stream deflater{};
  bool deflater_ready = false;

  ~State() {
    if (deflater_ready) deflateEnd(&deflater);
  }

  std::uint64_t offset() const { return written + out.size(); }

  void begin(std::uint32_t number) {
    if (number <= reserved)
      reserved_offsets[number - 1] = offset();
    else
      section_offsets.at(number - section_first) = offset();
    append_pdf_integer(out, number);
    out += " 0 obj\n";
  }

  void compress(std::string_view data) {
    if (!deflater_ready) {
      if (deflateInit(&deflater, compression_level) != Z_OK) out_of_memory();
      deflater_ready = true;
    } else if (deflateReset(&deflater) != Z_OK) {
      out_of_memory();
    }
    compressed.resize(deflateBound(&deflater, static_cast<uLong>(data.size())));
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    deflater.avail_in = static_cast<uInt>(data.size());
    deflater.next_out = reinterpret_cast<Bytef*>(compressed.data());
    deflater.avail_out = static_cast<uInt>(compressed.size());
    // The bound holds the whole output: the one thing that can fail is the memory.
    if (deflate(&deflater, Z_FINISH) != Z_STREAM_END) out_of_memory();
    compressed.resize(compressed.size() - deflater.avail_out);
  }
};

PdfObjects::PdfObjects(PdfSink sink, std::uint32_t reserved) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.sink = std::move(sink);
  s.reserved = reserved;
  s.reserved_offsets.resize(reserved);
  s.next_object = s.section_first = reserved + 1;
  // The second line's bytes above 127 tell a reader that the file holds binary data.
  s.out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

PdfObjects::~PdfObjects() = default;

std::uint32_t PdfObjects::new_object() {
  State& s = *state_;
  s.section_offsets.push_back(0);
  return s.next_object++;
}

void PdfObjects::write_object(std::uint32_t number, std::string_view body) {
  State& s = *state_;
  s.begin(number);
  s.out += body;
  s.out += "\nendobj\n";
}

void PdfObjects::write_stream(std::uint32_t number, std::string_view data, std::string_view entries) {
  State& s = *state_;
  s.compress(data);
  s.begin(number);
  s.out += "<< /Length ";
  append_pdf_integer(s.out, s.compressed.size());
  s.out += " /Filter /FlateDecode";
  s.out += entries;
  s.out += " >>\nstream\n";
  s.out += s.compressed;
  s.out += "\nendstream\nendobj\n";
}

void PdfObjects::end_section(bool last) {
  // The first table lists every number from 0, the reserved ones free until the last table
  // has them; a later one lists its own, and the reserved ones when it is the last.
  State& s = *state_;
  std::string& out = s.out;
  std::uint64_t table = s.offset();
  out += "xref\n";
  if (s.first_section) {
    out += "0 ";
    append_pdf_integer(out, s.next_object);
    out += '\n';
    append_entry(out, last || s.reserved == 0 ? 0 : 1, false, true);
    for (std::uint32_t n = 1; n <= s.reserved; ++n)
      if (last)
        append_entry(out, s.reserved_offsets[n - 1], true);
      else
        append_entry(out, n < s.reserved ? n + 1 : 0, false);
  } else if (last && s.reserved > 0) {
    out += "1 ";
    append_pdf_integer(out, s.reserved);
    out += '\n';
    for (std::uint64_t at : s.reserved_offsets) append_entry(out, at, true);
  }
  if (!s.first_section && !s.section_offsets.empty()) {
    append_pdf_integer(out, s.section_first);
    out += ' ';
    append_pdf_integer(out, s.section_offsets.size());
    out += '\n';
  }
  for (std::uint64_t at : s.section_offsets) {
    assert(at != 0);  // every object numbered in the section was written
    append_entry(out, at, true);
  }
  out += "trailer\n<< /Size ";
  append_pdf_integer(out, s.next_object);
  out += " /Root 1 0 R";
  if (!s.first_section) {
    out += " /Prev ";
    append_pdf_integer(out, s.previous_table);
  }
  out += " >>\nstartxref\n";
  append_pdf_integer(out, table);
  out += "\n%%EOF\n";
  s.previous_table = table;
  s.first_section = false;
  s.section_first = s.next_object;
  s.section_offsets.clear();
}

void PdfObjects::flush() {
  State& s = *state_;
  if (s.out.empty()) return;
  s.sink(s.out);
  s.written += s.out.size();
  s.out.clear();
}
