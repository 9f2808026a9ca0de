#include "platform/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/os_error.h"

namespace {

constexpr std::size_t read_block = 1 << 16;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ > 2) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes it, reporting a failure of the close.
  int close() {
    int result = fd_ > 2 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

std::string read_whole_input(const std::string& name) {
  Descriptor in(name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (in.get() < 0) {
    int err = errno;
    throw Failure{failure_code_for_open(err, Access::read, name), err};
  }
  struct stat st;
  if (::fstat(in.get(), &st) != 0) raise_os_error(errno, Access::read);
  if (S_ISDIR(st.st_mode)) throw Failure{failure_code::path_file_access_error, EISDIR};
  std::string bytes;
  for (;;) {
    std::size_t had = bytes.size();
    bytes.resize(had + read_block);
    ssize_t got;
    do {
      got = ::read(in.get(), bytes.data() + had, read_block);
    } while (got < 0 && errno == EINTR);
    if (got < 0) raise_os_error(errno, Access::read);
    bytes.resize(had + static_cast<std::size_t>(got));
    if (got == 0) return bytes;
  }
}

void write_whole_file(const std::string& path, std::string_view bytes) {
  Descriptor out(path == "-" ? STDOUT_FILENO : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (out.get() < 0) raise_os_error(errno, Access::create);
  while (!bytes.empty()) {
    ssize_t put = ::write(out.get(), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) raise_os_error(errno, Access::create);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  struct stat st;
  if (::fstat(out.get(), &st) == 0 && S_ISREG(st.st_mode) && ::fsync(out.get()) != 0) raise_os_error(errno, Access::create);
  if (out.close() != 0 && errno != EINTR) raise_os_error(errno, Access::create);
}
