#ifndef TESTS_SUPPORT_TEMP_DIR_H
#define TESTS_SUPPORT_TEMP_DIR_H
// A temporary folder for a test's real files; the test runs inside it and it is removed after.

#include <string>
#include <string_view>

class TempDir {
 public:
  // Creates the folder and makes it the current directory.
  TempDir();
  // Goes back to the old current directory and removes the folder with everything in it.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file inside the folder, byte for byte.
  void write(const std::string& name, std::string_view bytes) const;
  // Reads a file inside the folder whole.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
  std::string old_cwd_;
};

#endif
