#include "files/input_channel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/failure.h"
#include "platform/os_error.h"

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_file_mark = 26;
// The read-ahead of a stream, and the most of a regular file that one read takes.
constexpr std::size_t stream_block = 1 << 16;
constexpr std::size_t largest_file_block = 1 << 20;

// The carriage returns of a block of bytes, in order. Sixteen bytes are looked at in one step:
// a form is mostly short fields, many of them on a step.
class CarriageReturns {
 public:
  CarriageReturns(const char* from, const char* end) : block_(from), end_(end) { look(); }
  // The next one; `end` when there is none.
  const char* next() {
    while (returns_ == 0) {
      if (end_ - block_ <= step) return end_;
      block_ += step;
      look();
    }
    const char* cr = block_ + __builtin_ctz(returns_);
    returns_ &= returns_ - 1;
    return cr;
  }

 private:
  static constexpr std::ptrdiff_t step = 16;
  void look() {
    returns_ = 0;
    std::ptrdiff_t n = end_ - block_;
    if (n >= step) {
#if defined(__SSE2__)
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block_));
      returns_ = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(carriage_return))));
      return;
#else
      n = step;
#endif
    }
    for (std::ptrdiff_t i = 0; i < n; ++i) returns_ |= static_cast<unsigned>(block_[i] == carriage_return) << i;
  }
  const char* block_;
  const char* end_;
  unsigned returns_ = 0;  // a bit for each carriage return in the 16 bytes from `block_`
};

// Keeps a read-ahead no longer in use as the spare when it is larger than the spare and no
// larger than one read of a file; any other is let go.
void keep_spare(InputRoom& room, std::unique_ptr<char[]> buffer, std::size_t size) {
  if (buffer && size <= largest_file_block && size > room.spare_size) {
    room.spare_buffer = std::move(buffer);
    room.spare_size = size;
  }
}

// `expected`: the size of a regular file, -1 for a stream.
InputChannel take_input(int fd, off_t expected) {
  InputChannel c;
  c.fd = fd;
  c.expected = expected;
  // A regular file fits whole, with a byte over to see its end in the same read; a file of
  // no size (as the kernel's own files say they are) is read as a stream.
  c.capacity = expected > 0 ? std::min(static_cast<std::size_t>(expected) + 1, largest_file_block) : stream_block;
  return c;
}

// Reads what comes next behind the bytes not yet taken; false when nothing more comes.
bool fill(InputChannel& c, InputRoom& room) {
  if (c.eof || c.marked) return false;
  std::size_t left = c.filled - c.pos;
  if (left > 0 && c.pos > 0) std::memmove(c.buffer.get(), c.buffer.get() + c.pos, left);
  c.pos = 0;
  c.filled = left;
  if (c.filled == c.capacity && c.buffer) {
    // Only a reader that takes no bytes could fill it whole; it grows rather than stall.
    auto grown = std::make_unique_for_overwrite<char[]>(c.capacity * 2);
    std::memcpy(grown.get(), c.buffer.get(), c.filled);
    c.buffer = std::move(grown);
    c.capacity *= 2;
    c.allocated = c.capacity;
  }
  if (!c.buffer) {
    if (room.spare_size >= c.capacity) {
      c.buffer = std::move(room.spare_buffer);
      c.allocated = room.spare_size;
      room.spare_size = 0;
    } else {
      c.buffer = std::make_unique_for_overwrite<char[]>(c.capacity);
      c.allocated = c.capacity;
    }
  }
  std::size_t want = c.capacity - c.filled;
  char* into = c.buffer.get() + c.filled;
  ssize_t got;
  do {
    got = ::read(c.fd, into, want);
  } while (got < 0 && errno == EINTR);
  if (got < 0) raise_os_error(errno, Access::read);
  c.filled += static_cast<std::size_t>(got);
  c.taken += got;
  // A regular file read short once all its size is in has ended: no read is needed to see it.
  if (got == 0 || (c.expected > 0 && static_cast<std::size_t>(got) < want && c.taken >= c.expected)) c.eof = true;
  const void* mark = got > 0 ? std::memchr(into, end_of_file_mark, static_cast<std::size_t>(got)) : nullptr;
  c.marked = mark != nullptr;
  c.stop = c.marked ? static_cast<std::size_t>(static_cast<const char*>(mark) - c.buffer.get()) : c.filled;
  return got > 0;
}

}  // namespace

InputChannel open_input_file(const std::string& name, LetterCase names, FileId& read) {
  // Non-blocking, so that a FIFO without a writer cannot hold the program at the open.
  constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd = -1;
  if (names == LetterCase::exact) {
    fd = ::open(name.c_str(), flags);
    if (fd < 0) {
      int err = errno;
      throw Failure{failure_code_for_open(err, Access::read, name), err};
    }
  } else {
    // Every folder on the way was found, so a name missing here is a file not found.
    Place place = locate(AT_FDCWD, name, names, Access::read);
    fd = ::openat(place.folder(), place.name().c_str(), flags);
    if (fd < 0) raise_os_error(errno, Access::read);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    raise_os_error(err, Access::read);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Failure{failure_code::path_file_access_error};
  }
  // A regular file is read the same without O_NONBLOCK, which is left as it is.
  read = file_id_of(st);
  return take_input(fd, st.st_size);
}

InputChannel open_input_stream(const std::string& name, std::optional<FileId>& read) {
  // Opened first without waiting, so that a device cannot hold the program at the open. A
  // FIFO in a folder is then opened again waiting for its writer, as any reader of one waits;
  // a pipe (standard input, /dev/fd/N) has its writer or had it.
  auto open_read = [&](int flags) {
    int fd;
    do {
      fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      int err = errno;
      throw Failure{failure_code_for_open(err, Access::read, name), err};
    }
    return fd;
  };
  auto status = [](int fd, struct stat& st) {
    if (::fstat(fd, &st) == 0) return;
    int err = errno;
    ::close(fd);
    raise_os_error(err, Access::read);
  };
  int fd = name == "-" ? ::fcntl(0, F_DUPFD_CLOEXEC, 3) : open_read(O_NONBLOCK);
  if (fd < 0) {
    int err = errno;
    throw Failure{failure_code_for_open(err, Access::read, name), err};
  }
  struct stat st;
  status(fd, st);
  struct statfs fs;
  if (name != "-" && S_ISFIFO(st.st_mode) && ::fstatfs(fd, &fs) == 0 && fs.f_type != PIPEFS_MAGIC) {
    ::close(fd);
    fd = open_read(0);
    status(fd, st);
  }
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    ::close(fd);
    throw Failure{failure_code::path_file_access_error, S_ISDIR(st.st_mode) ? EISDIR : 0};
  }
  // A regular file is read the same with O_NONBLOCK; a pipe is read waiting for its data.
  if (S_ISFIFO(st.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (S_ISREG(st.st_mode)) read = file_id_of(st);
  return take_input(fd, S_ISREG(st.st_mode) ? st.st_size : -1);
}

// The lines are found in the read-ahead itself, which grows to hold them all and is then given
// to `text`: each byte is read once and copied nowhere. The views are written as the lines are
// found; a read that moves the read-ahead moves them with it.
void read_input_lines(InputChannel& c, InputRoom& room, ReadText& text, std::span<std::string_view> lines,
                      int& stored) {
  // The lines read before are given up: the room of their text may take these.
  keep_spare(room, std::move(text.bytes), text.capacity);
  text.capacity = 0;
  // Offsets from the start of the lines, which stays at `c.pos` (a fill moves it to the start
  // of the read-ahead).
  std::size_t begin = 0;  // the line being read
  std::size_t scan = 0;   // where its carriage return is looked for
  std::size_t count = 0;  // the lines found
  auto start_of_lines = [&] { return c.buffer.get() + c.pos; };

  // Takes the lines the read-ahead holds whole, from `scan` on. It stops where no carriage
  // return is left (`scan` is then the end of what was read) or at one that is the last byte
  // read (`scan` is then that byte), whose line feed would come with the next read.
  auto take_whole_lines = [&] {
    // In locals, which no store of a view can change.
    const char* data = start_of_lines();
    const char* end = data + (c.stop - c.pos);
    const char* line = data + begin;
    std::string_view* out = lines.data() + count;
    std::string_view* const full = lines.data() + lines.size();
    CarriageReturns returns(data + scan, end);
    const char* cr = nullptr;
    while (out < full) {
      cr = returns.next();
      if (cr + 1 >= end) break;
      *out++ = std::string_view(line, static_cast<std::size_t>(cr - line));
      line = cr + 1 + (cr[1] == line_feed);  // one line feed after it ends the line too
    }
    count = static_cast<std::size_t>(out - lines.data());
    begin = static_cast<std::size_t>(line - data);
    scan = out < full ? static_cast<std::size_t>(cr - data) : begin;
  };
  // Reads more; the lines found so far are moved with the read-ahead, however the read ends.
  auto read_more = [&] {
    if (c.eof || c.marked) return false;  // nothing more comes, and nothing moves
    if (room.line_spans.size() < count) room.line_spans.resize(lines.size());
    const char* data = start_of_lines();
    for (std::size_t i = 0; i < count; ++i)
      room.line_spans[i] = {static_cast<std::size_t>(lines[i].data() - data), lines[i].size()};
    auto move_lines = [&] {
      const char* moved = start_of_lines();
      for (std::size_t i = 0; i < count; ++i)
        lines[i] = std::string_view(moved + room.line_spans[i].first, room.line_spans[i].second);
    };
    bool more;
    try {
      more = fill(c, room);
    } catch (...) {
      move_lines();
      throw;
    }
    move_lines();
    return more;
  };
  // The text takes the read-ahead, and with it the bytes the lines are views into.
  auto hand_over = [&] {
    stored = static_cast<int>(count);
    std::size_t start = c.pos + begin;
    std::size_t left = c.filled - start;
    std::size_t stop = c.stop - start;
    text.bytes = std::move(c.buffer);
    text.capacity = c.allocated;
    c.allocated = c.pos = c.filled = c.stop = 0;
    if (left == 0) return;
    // What is left after the lines stays the channel's, in a read-ahead of its own; without
    // the room for it, the data has ended.
    try {
      c.buffer = std::make_unique_for_overwrite<char[]>(c.capacity);
    } catch (...) {
      c.eof = true;
      c.marked = false;
      throw;
    }
    c.allocated = c.capacity;
    std::memcpy(c.buffer.get(), text.bytes.get() + start, left);
    c.filled = left;
    c.stop = stop;
  };

  try {
    while (count < lines.size()) {
      if (scan < c.stop - c.pos) {
        take_whole_lines();
        if (count == lines.size()) break;
      }
      if (scan < c.stop - c.pos) {
        // A carriage return is the last byte read: its line feed, if any, comes with the next read.
        lines[count] = std::string_view(start_of_lines() + begin, scan - begin);
        ++count;
        ++scan;
        read_more();
        if (scan < c.stop - c.pos && start_of_lines()[scan] == line_feed) ++scan;
        begin = scan;
        continue;
      }
      if (read_more()) continue;
      if (scan > begin) lines[count++] = std::string_view(start_of_lines() + begin, scan - begin);  // the data ends inside a line
      begin = scan;
      break;
    }
  } catch (const std::bad_alloc&) {
    // A line too long for the memory: it is given up with the rest of the data, and the room
    // taken for it goes with the text, which keeps only the lines before it.
    c.eof = true;
    c.marked = false;
    c.filled = c.stop = c.pos + begin;
    hand_over();
    throw;
  } catch (...) {
    hand_over();
    throw;
  }
  hand_over();
}

void close_input(InputChannel& c, InputRoom& room) {
  ::close(c.fd);
  keep_spare(room, std::move(c.buffer), c.allocated);
}
