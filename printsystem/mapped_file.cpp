/*
 * Opens a regular file and maps its whole length, releasing the mapping when its one owner is
 * destroyed.
 */
#include "printsystem/mapped_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <utility>

#include "platform/descriptor.h"
#include "platform/failure.h"
#include "platform/os_error.h"

MappedFile::MappedFile(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    // Saved at once, since later calls may change errno.
    int err = errno;
    throw Failure{failure_code_for_open(err, Access::read, path), err};
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) raise_os_error(errno, Access::read);
  if (!S_ISREG(st.st_mode)) throw Failure{failure_code::path_file_access_error};
  size_ = static_cast<std::size_t>(st.st_size);
  if (size_ == 0) return;  // nothing to map
  // The mapping outlasts the descriptor, which can close on return.
  data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd.get(), 0);
  if (data_ == MAP_FAILED) {
    data_ = nullptr;
    size_ = 0;
    raise_os_error(errno, Access::read);
  }
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile::~MappedFile() {
  if (data_) ::munmap(data_, size_);
}
