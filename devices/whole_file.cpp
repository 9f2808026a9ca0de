#include "devices/whole_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/failure.h"
#include "platform/os_error.h"

namespace {

constexpr std::size_t read_block = 1 << 16;

}  // namespace

std::string read_whole_input(const std::string& name) {
  Descriptor opened;
  int fd = STDIN_FILENO;
  if (name != "-") {
    opened = Descriptor(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!opened.valid()) {
      int err = errno;
      throw Failure{failure_code_for_open(err, Access::read, name), err};
    }
    fd = opened.get();
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) raise_os_error(errno, Access::read);
  if (S_ISDIR(st.st_mode)) throw Failure{failure_code::path_file_access_error, EISDIR};
  std::string bytes;
  for (;;) {
    std::size_t had = bytes.size();
    bytes.resize(had + read_block);
    ssize_t got;
    do {
      got = ::read(fd, bytes.data() + had, read_block);
    } while (got < 0 && errno == EINTR);
    if (got < 0) raise_os_error(errno, Access::read);
    bytes.resize(had + static_cast<std::size_t>(got));
    if (got == 0) return bytes;
  }
}

namespace {

void write_whole(int fd, std::string_view bytes) {
  if (int err = write_all(fd, bytes)) raise_os_error(err, Access::create);
}

// The file a path leads to, through its links; the path itself where it leads nowhere yet.
std::string final_file(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// Writes a device, a FIFO or standard output as it is.
void write_in_place(int fd, std::string_view bytes) {
  write_whole(fd, bytes);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) raise_os_error(errno, Access::create);
}

}  // namespace

void write_whole_file(const std::string& path, std::string_view bytes) {
  if (path == "-") {
    write_in_place(STDOUT_FILENO, bytes);
    return;
  }
  struct stat existing;
  bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    Descriptor device(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (!device.valid()) raise_os_error(errno, Access::create);
    write_in_place(device.get(), bytes);
    // A device is done only once its close has said so.
    if (::close(device.release()) != 0 && errno != EINTR) raise_os_error(errno, Access::create);
    return;
  }
  std::string target = final_file(path);
  std::size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) raise_os_error(errno, Access::create);
  try {
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(file.get(), mode) != 0) raise_os_error(errno, Access::create);
    write_whole(file.get(), bytes);
    if (::fsync(file.get()) != 0) raise_os_error(errno, Access::create);
    if (::close(file.release()) != 0 && errno != EINTR) raise_os_error(errno, Access::create);
    if (::rename(temporary.c_str(), target.c_str()) != 0) raise_os_error(errno, Access::create);
  } catch (const Failure&) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The new name on disk as well, as far as the folder can say.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

void remove_whole_file(const std::string& path) {
  if (path == "-") return;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (::unlink(final_file(path).c_str()) != 0 && errno != ENOENT) raise_os_error(errno, Access::create);
}
