/*
 * Reads a named file or standard input to its end into one string that grows block by block. A
 * request to end is looked for before each read, so a read broken off by a signal is tried again
 * only if no end was asked for.
 */
#include "files/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/failure.h"
#include "platform/os_error.h"
#include "platform/termination.h"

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
      if (err == EINTR && termination_requested()) throw ProgramEnd{};  // a FIFO waited for a writer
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
      if (termination_requested()) throw ProgramEnd{};
      got = ::read(fd, bytes.data() + had, read_block);
    } while (got < 0 && errno == EINTR);
    if (got < 0) raise_os_error(errno, Access::read);
    // A short read is not the end, only a read of 0 is. When a pipe gives 10 bytes first, the
    // string shrinks from 65,536 to 10 and the next read lands at offset 10.
    bytes.resize(had + static_cast<std::size_t>(got));
    if (got == 0) return bytes;
  }
}

