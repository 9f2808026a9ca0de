#ifndef FILES_INPUT_CHANNEL_H
#define FILES_INPUT_CHANNEL_H
// Reading on a channel: a regular file, or a stream (a pipe, a FIFO, standard input), taken in
// lines through a read-ahead. A regular file comes in with one read, sized from the file; a
// stream in blocks, and never more of it than finding the lines asked for needs.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "files/path_lookup.h"
#include "platform/read_text.h"

struct InputChannel {
  int fd = -1;
  // The read-ahead, never cleared before a read: for a regular file sized from the file, so
  // that a form comes in with one read; bounded, so that the data past what a reader takes is
  // never read whole.
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;   // what a read may fill
  std::size_t allocated = 0;  // the size of `buffer`, at least `capacity`
  std::size_t pos = 0;     // the next byte to take
  std::size_t filled = 0;  // the end of what was read
  std::size_t stop = 0;    // where the data ends in the buffer: an end-of-file mark, or `filled`
  bool marked = false;     // `stop` is an end-of-file mark: nothing after it is read
  off_t expected = -1;     // a regular file: the size it had at the open; -1 for a stream
  off_t taken = 0;         // the bytes read so far
  bool eof = false;
};

// What the reads keep from one to the next: the read-ahead of the input closed last, or the
// text of the lines read last, as the spare for the next read-ahead, so that a batch of files
// allocates it once rather than for every file; and where the lines found lie in the
// read-ahead while a read may move it.
struct InputRoom {
  std::unique_ptr<char[]> spare_buffer;
  std::size_t spare_size = 0;
  std::vector<std::pair<std::size_t, std::size_t>> line_spans;
};

// Opens a regular file for reading, its name matched as `names` says; raises 53 for a missing
// file, 76 for a missing folder, 75 for anything not a file. `read` is set to the file it is.
InputChannel open_input_file(const std::string& name, LetterCase names, FileId& read);
// Opens a regular file, a pipe or a FIFO (which waits for its writer) for reading, the name
// taken as it is; "-" is standard input. A directory raises 75 with EISDIR. `read` is set to
// the file a regular file is.
InputChannel open_input_stream(const std::string& name, std::optional<FileId>& read);
// Reads lines as NumberedChannels::read_lines does.
void read_input_lines(InputChannel& c, InputRoom& room, ReadText& text, std::span<std::string_view> lines,
                      int& stored);
// Closes the input; its read-ahead may become the spare.
void close_input(InputChannel& c, InputRoom& room);

#endif
