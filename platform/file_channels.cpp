#include "platform/file_channels.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <optional>
#include <poll.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <termios.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/device_command.h"
#include "platform/device_line.h"
#include "platform/failure.h"
#include "platform/output_target.h"
#include "platform/print_command_log.h"
#include "platform/termination.h"

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_file_mark = 26;
// The read-ahead of a stream, and the most of a regular file that one read takes.
constexpr std::size_t stream_block = 1 << 16;
constexpr std::size_t largest_file_block = 1 << 20;
constexpr int poll_step_ms = 100;
// A driver without a wait of its own says "ready" at once; then the write is tried this often.
constexpr long retry_pause_ns = 20'000'000;

using Clock = std::chrono::steady_clock;

void check_number(int channel) {
  if (channel < 1 || channel > channel_count) throw Failure{failure_code::bad_file_number};
}

// Keeps a reader that went away from ending the program while a write runs: the write
// fails with EPIPE instead, and the signal it raised is taken back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_, &old_);
    was_pending_ = pending();
  }
  ~SigpipeHeld() {
    if (!was_pending_ && pending()) {
      timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  bool pending() const {
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, SIGPIPE) == 1;
  }
  sigset_t pipe_, old_;
  bool was_pending_ = false;
};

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

}  // namespace

FileChannels::FileChannels(std::function<std::string(const std::string&)> environment, LetterCase names,
                           InputKinds inputs, QueueOpener queues)
    : environment_(std::move(environment)), names_(names), inputs_(inputs), queues_(std::move(queues)) {}

FileChannels::~FileChannels() { close_all(); }

std::vector<FileId> FileChannels::files_read() const {
  std::vector<FileId> read;
  for (const std::optional<FileId>& file : read_files_)
    if (file) read.push_back(*file);
  return read;
}

FileChannels::Channel& FileChannels::open_channel(int channel) {
  check_number(channel);
  Channel& c = channels_[channel];
  if (c.fd < 0 && !c.queue) throw Failure{failure_code::bad_file_number};
  return c;
}

double FileChannels::device_timeout() const {
  // A bad setting was refused at start-up; a program that did not check it waits as long as usual.
  return device_timeout_seconds(environment_(device_timeout_variable)).value_or(default_device_timeout);
}

void FileChannels::open_input(const std::string& name, int channel) {
  if (inputs_ == InputKinds::streams) return open_stream_input(name, channel);
  check_number(channel);
  if (is_open(channel)) throw Failure{failure_code::illegal_function_call};
  // Non-blocking, so that a FIFO without a writer cannot hold the program at the open.
  constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd = -1;
  if (names_ == LetterCase::exact) {
    fd = ::open(name.c_str(), flags);
    if (fd < 0) {
      int err = errno;
      throw Failure{failure_code_for_open(err, Access::read, name), err};
    }
  } else {
    // Every folder on the way was found, so a name missing here is a file not found.
    Place place = locate(AT_FDCWD, name, names_, Access::read);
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
  take_input(fd, channel, st.st_size);
  read_files_[channel] = file_id_of(st);
}

void FileChannels::take_input(int fd, int channel, off_t expected) {
  Channel& c = channels_[channel];
  c = Channel{};
  c.fd = fd;
  c.input = true;
  c.access = Access::read;
  c.expected = expected;
  // A regular file fits whole, with a byte over to see its end in the same read; a file of
  // no size (as the kernel's own files say they are) is read as a stream.
  c.capacity = expected > 0 ? std::min(static_cast<std::size_t>(expected) + 1, largest_file_block) : stream_block;
}

void FileChannels::open_stream_input(const std::string& name, int channel) {
  check_number(channel);
  if (is_open(channel)) throw Failure{failure_code::illegal_function_call};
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
  take_input(fd, channel, S_ISREG(st.st_mode) ? st.st_size : -1);
  if (S_ISREG(st.st_mode)) read_files_[channel] = file_id_of(st);
}

// Reads what comes next behind the bytes not yet taken; false when nothing more comes.
bool FileChannels::fill(Channel& c) {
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
    if (spare_size_ >= c.capacity) {
      c.buffer = std::move(spare_buffer_);
      c.allocated = spare_size_;
      spare_size_ = 0;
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

FileChannels::Channel& FileChannels::input_channel(int channel) {
  Channel& c = open_channel(channel);
  if (!c.input) throw Failure{failure_code::bad_file_number};
  return c;
}

// The lines are found in the read-ahead itself, which grows to hold them all and is then given
// to `text`: each byte is read once and copied nowhere. The views are written as the lines are
// found; a read that moves the read-ahead moves them with it.
void FileChannels::read_lines(int channel, ReadText& text, std::span<std::string_view> lines, int& stored) {
  Channel& c = input_channel(channel);
  // The lines read before are given up: the room of their text may take these.
  keep_spare(std::move(text.bytes), text.capacity);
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
    if (line_spans_.size() < count) line_spans_.resize(lines.size());
    const char* data = start_of_lines();
    for (std::size_t i = 0; i < count; ++i)
      line_spans_[i] = {static_cast<std::size_t>(lines[i].data() - data), lines[i].size()};
    auto move_lines = [&] {
      const char* moved = start_of_lines();
      for (std::size_t i = 0; i < count; ++i) lines[i] = std::string_view(moved + line_spans_[i].first, line_spans_[i].second);
    };
    bool more;
    try {
      more = fill(c);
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

void FileChannels::open_output(const std::string& name, int channel) {
  check_number(channel);
  if (is_open(channel)) throw Failure{failure_code::illegal_function_call};
  OutputTarget target = resolve_output_target(name, environment_);
  Channel opened;
  opened.timeout = device_timeout();

  if (target.kind == OutputTarget::Kind::queue) {
    if (!queues_) throw Failure{failure_code::device_unavailable};  // no print system here
    opened.queue = queues_(target.path, opened.timeout, environment_);
    opened.access = Access::device;
    channels_[channel] = std::move(opened);
    return;
  }

  if (target.kind == OutputTarget::Kind::command) {
    opened.print = start_print_command(target.path, print_log_folder(environment_));
    opened.fd = opened.print.input;
    opened.command = true;
    opened.access = Access::device;
    channels_[channel] = std::move(opened);
    return;
  }

  // Where the output goes is settled on the file that is opened: the saved form is never
  // opened for output, so it can be neither emptied nor added to nor created.
  if (names_ == LetterCase::exact) target.names = LetterCase::exact;
  SavedForm form = saved_form(files_read());
  // Non-blocking: a FIFO without a reader fails at once (ENXIO) instead of waiting, and a
  // serial line does not wait for its carrier.
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (target.kind == OutputTarget::Kind::device) flags |= O_APPEND;  // a printer goes on with its paper
  OpenedOutput output = open_output_target(target, form, flags);
  int fd = output.fd;
  Access access = output.access;
  opened.fd = fd;
  try {
    struct stat st;
    if (::fstat(fd, &st) != 0) raise_os_error(errno, access);
    opened.regular = S_ISREG(st.st_mode);
    if (target.kind == OutputTarget::Kind::file && opened.regular && ::ftruncate(fd, 0) != 0)
      raise_os_error(errno, access);
    if (is_printer_node(st)) {
      ask_printer_to_report_errors(fd);
      access = Access::printer;
    } else if (!opened.regular) {
      access = Access::device;
    }
    opened.terminal = ::isatty(fd) == 1;
    if (opened.terminal && target.serial) set_serial_line(fd);
  } catch (const Failure&) {
    ::close(fd);
    throw;
  }
  opened.access = access;
  channels_[channel] = std::move(opened);
}

void FileChannels::raise_write_failure(Channel& c, int err) {
  int code = 0;
  if (c.access == Access::printer) code = printer_status_failure(c.fd);
  if (code == 0) code = err == ETIMEDOUT ? failure_code::device_timeout : failure_code_for(err, c.access);
  throw Failure{code, err};
}

void FileChannels::write_bytes(int channel, std::string_view bytes) {
  Channel& c = open_channel(channel);
  if (c.input) throw Failure{failure_code::bad_file_number};
  if (c.queue) return c.queue->write(bytes);
  SigpipeHeld held;
  // A print command that has ended takes nothing more: what is left is lost.
  auto command_gone = [&] { return c.command_gone = c.command && print_command_ended(c.print); };
  if (command_gone()) raise_print_command_gone(c.print);
  auto patience = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.timeout));
  Clock::time_point deadline = Clock::now() + patience;
  bool ready_but_refused = false;
  while (!bytes.empty()) {
    ssize_t put = ::write(c.fd, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
      deadline = Clock::now() + patience;  // the time runs while the device takes nothing
      ready_but_refused = false;
      continue;
    }
    int err = put < 0 ? errno : EAGAIN;
    // A signal that asks the program to end cuts the wait short; the program leaves as usual.
    if (termination_requested()) throw ProgramEnd{};
    if (err == EINTR) continue;
    if (err != EAGAIN && err != EWOULDBLOCK) raise_write_failure(c, err);
    if (command_gone()) raise_print_command_gone(c.print);

    Clock::time_point now = Clock::now();
    if (now >= deadline) raise_write_failure(c, ETIMEDOUT);
    if (ready_but_refused) {
      timespec pause{0, retry_pause_ns};
      ::nanosleep(&pause, nullptr);
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    // A print command's error output is taken as it comes, so that the command never waits
    // for room to write it while the program waits for it to read.
    pollfd p[2] = {{c.fd, POLLOUT, 0}, {c.command ? c.print.errors : -1, POLLIN, 0}};
    ::poll(p, 2, static_cast<int>(std::min<long long>(left, poll_step_ms)));
    if (c.command) collect_print_command_errors(c.print);
    // A signal that asks the program to end ends the wait for the device too.
    if (termination_requested()) throw ProgramEnd{};
    ready_but_refused = p[0].revents != 0;
  }
}

void FileChannels::write_line_end(int channel) { write_bytes(channel, "\r\n"); }

void FileChannels::keep_spare(std::unique_ptr<char[]> buffer, std::size_t size) {
  if (buffer && size <= largest_file_block && size > spare_size_) {
    spare_buffer_ = std::move(buffer);
    spare_size_ = size;
  }
}

void FileChannels::close(int channel) {
  check_number(channel);
  if (channels_[channel].queue) {
    // A failure leaves the job on the channel; so does the end of the program, whose way out
    // cancels it.
    try {
      channels_[channel].queue->finish();
    } catch (const Failure&) {
      channels_[channel].job_failed = true;
      throw;
    }
    channels_[channel] = Channel{};
    return;
  }
  Channel c = std::move(channels_[channel]);
  channels_[channel] = Channel{};
  if (c.fd < 0) return;
  if (c.input) {
    ::close(c.fd);
    keep_spare(std::move(c.buffer), c.allocated);
    return;
  }
  if (c.command) {
    // A command that ended before taking every byte has been reported once already.
    if (c.command_gone)
      end_print_command(c.print);
    else
      finish_print_command(c.print, c.timeout);
    return;
  }
  // Everything is done even when a step fails; the first failure is raised.
  std::optional<Failure> failed;
  if (c.regular && ::fsync(c.fd) != 0) failed = Failure{failure_code_for(errno, c.access), errno};
  if (c.terminal && !drain_serial_line(c.fd, c.timeout)) {
    ::tcflush(c.fd, TCOFLUSH);
    if (!failed) failed = Failure{failure_code::device_timeout, ETIMEDOUT};
  }
  if (::close(c.fd) != 0 && errno != EINTR && !failed) failed = Failure{failure_code_for(errno, c.access), errno};
  if (failed) throw *failed;
}

bool FileChannels::is_open(int channel) {
  check_number(channel);
  return channels_[channel].fd >= 0 || channels_[channel].queue;
}

void FileChannels::cancel(int channel) {
  check_number(channel);
  Channel& c = channels_[channel];
  // No print command outlives the program: one still running is ended with its group; and
  // no job of ours is left in a print queue.
  if (c.queue)
    c.queue->cancel();
  else if (c.command)
    end_print_command(c.print);
  else if (c.fd >= 0)
    ::close(c.fd);
  c = Channel{};
}

void FileChannels::cancel_failed_job(int channel) {
  check_number(channel);
  if (channels_[channel].job_failed) cancel(channel);
}

void FileChannels::close_all() noexcept {
  for (int i = 1; i <= channel_count; ++i) cancel(i);
}
