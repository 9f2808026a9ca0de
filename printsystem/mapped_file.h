#ifndef PRINTSYSTEM_MAPPED_FILE_H
#define PRINTSYSTEM_MAPPED_FILE_H
// A regular file mapped read-only into memory, for a reader that looks at parts of a large
// file: only the pages it reads are brought in, and nothing is copied.

#include <string>
#include <string_view>

class MappedFile {
 public:
  // Maps the file. Raises the code of a failure to open it, with the system's error number;
  // 75 for what is not a regular file.
  explicit MappedFile(const std::string& path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&&) = delete;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // The file's bytes, as long as the mapping lives.
  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

#endif
