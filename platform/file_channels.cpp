#include "platform/file_channels.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/os_error.h"
#include "platform/output_target.h"

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_file_mark = 26;
constexpr std::size_t read_block = 1 << 16;

void check_number(int channel) {
  if (channel < 1 || channel > channel_count) throw Failure{failure_code::bad_file_number};
}

}  // namespace

FileChannels::FileChannels(std::function<std::string(const std::string&)> environment)
    : environment_(std::move(environment)) {}

FileChannels::~FileChannels() { close_all(); }

FileChannels::Channel& FileChannels::open_channel(int channel) {
  check_number(channel);
  Channel& c = channels_[channel];
  if (c.fd < 0) throw Failure{failure_code::bad_file_number};
  return c;
}

void FileChannels::open_input(const std::string& name, int channel) {
  check_number(channel);
  if (channels_[channel].fd >= 0) throw Failure{failure_code::illegal_function_call};
  // Non-blocking, so that a FIFO without a writer cannot hold the program at the open.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) raise_os_error(errno, true);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    raise_os_error(err, true);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw Failure{failure_code::path_file_access_error};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Channel& c = channels_[channel];
  c = Channel{};
  c.fd = fd;
  c.input = true;
}

bool FileChannels::fill(Channel& c) {
  if (c.eof) return false;
  if (c.pos > 0) {
    c.buffer.erase(0, c.pos);
    c.pos = 0;
  }
  std::size_t old = c.buffer.size();
  c.buffer.resize(old + read_block);
  ssize_t got;
  do {
    got = ::read(c.fd, c.buffer.data() + old, read_block);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    int err = errno;
    c.buffer.resize(old);
    raise_os_error(err, true);
  }
  c.buffer.resize(old + static_cast<std::size_t>(got));
  if (got == 0) c.eof = true;
  return got > 0;
}

bool FileChannels::at_end(int channel) {
  Channel& c = open_channel(channel);
  if (!c.input) throw Failure{failure_code::bad_file_number};
  while (c.pos >= c.buffer.size())
    if (!fill(c)) return true;
  return c.buffer[c.pos] == end_of_file_mark;
}

std::string FileChannels::read_line(int channel) {
  Channel& c = open_channel(channel);
  if (!c.input) throw Failure{failure_code::bad_file_number};
  std::string line;
  for (;;) {
    if (c.pos >= c.buffer.size() && !fill(c)) return line;
    std::size_t start = c.pos;
    std::size_t end = start;
    while (end < c.buffer.size() && c.buffer[end] != carriage_return && c.buffer[end] != end_of_file_mark)
      ++end;
    line.append(c.buffer, start, end - start);
    c.pos = end;
    if (end == c.buffer.size()) continue;
    if (c.buffer[end] == end_of_file_mark) return line;  // the mark stays, so the load stops
    ++c.pos;  // the carriage return
    if (c.pos >= c.buffer.size()) fill(c);
    if (c.pos < c.buffer.size() && c.buffer[c.pos] == line_feed) ++c.pos;
    return line;
  }
}

void FileChannels::open_output(const std::string& name, int channel) {
  check_number(channel);
  if (channels_[channel].fd >= 0) throw Failure{failure_code::illegal_function_call};
  OutputTarget target = resolve_output_target(name, environment_);
  int fd;
  if (target.kind == OutputTarget::Kind::file)
    fd = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  else
    fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) raise_os_error(errno, false);
  Channel& c = channels_[channel];
  c = Channel{};
  c.fd = fd;
  c.is_printer = target.printer;
}

void FileChannels::write_bytes(int channel, std::string_view bytes) {
  Channel& c = open_channel(channel);
  if (c.input) throw Failure{failure_code::bad_file_number};
  while (!bytes.empty()) {
    ssize_t put = ::write(c.fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      raise_os_error(errno, false);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void FileChannels::write_line_end(int channel) { write_bytes(channel, "\r\n"); }

void FileChannels::close(int channel) {
  check_number(channel);
  Channel& c = channels_[channel];
  if (c.fd < 0) return;
  int fd = c.fd;
  bool output = !c.input;
  c = Channel{};
  if (::close(fd) != 0 && output && errno != EINTR) raise_os_error(errno, false);
}

void FileChannels::close_all() noexcept {
  for (int i = 1; i <= channel_count; ++i) {
    if (channels_[i].fd >= 0) ::close(channels_[i].fd);
    channels_[i] = Channel{};
  }
}
