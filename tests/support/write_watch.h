#ifndef TESTS_SUPPORT_WRITE_WATCH_H
#define TESTS_SUPPORT_WRITE_WATCH_H
// Watches one file, by its inode whatever names lead to it and whichever process acts on it,
// for being opened for writing or written.

#include <string>

class WriteWatch {
 public:
  explicit WriteWatch(const std::string& path);
  ~WriteWatch();
  WriteWatch(const WriteWatch&) = delete;
  WriteWatch& operator=(const WriteWatch&) = delete;

  bool watching() const { return watching_; }
  // The events so far that show a write: a close after an open for writing, or a change of
  // its bytes. Opening it only to read, or only as a path, is none.
  int writes();

 private:
  int fd_;
  bool watching_ = false;
  int seen_ = 0;
};

#endif
