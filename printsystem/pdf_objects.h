#ifndef PRINTSYSTEM_PDF_OBJECTS_H
#define PRINTSYSTEM_PDF_OBJECTS_H
// The objects of a PDF file, written one after another and handed to a sink, and the tables
// that find them. The file is written in sections: each closes with the table of its own
// objects and a trailer, as an update of the file would, so that no more offsets are held
// than one section's. A few objects, numbered first, are written in the last section, once
// what they say is known; the first of them is the catalog.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Takes the bytes of a file, in order.
using PdfSink = std::function<void(std::string_view bytes)>;

class PdfObjects {
 public:
  // Objects 1 to `reserved` are those written last. The file's header is written at once.
  PdfObjects(PdfSink sink, std::uint32_t reserved);
  PdfObjects(const PdfObjects&) = delete;
  PdfObjects& operator=(const PdfObjects&) = delete;
  ~PdfObjects();

  // The number of a new object, of the section being written.
  std::uint32_t new_object();
  // Writes an object: its body, a dictionary or an array.
  void write_object(std::uint32_t number, std::string_view body);
  // Writes a stream object of the data, compressed; `entries` are more of its dictionary's.
  // Raises 7 when memory runs out.
  void write_stream(std::uint32_t number, std::string_view data, std::string_view entries = {});
  // Closes the section with its table and trailer; in the last one, the reserved objects
  // must have been written.
  void end_section(bool last);
  // Hands what was written to the sink. Raises what the sink raises.
  void flush();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

#endif
