#ifndef TESTS_SUPPORT_FILE_IDENTITY_H
#define TESTS_SUPPORT_FILE_IDENTITY_H
// What a file is and holds, to show that nothing wrote, replaced or renamed over it: its
// inode, its names, its size, its modification time and its bytes.

#include <string>
#include <sys/stat.h>

struct FileIdentity {
  ino_t inode = 0;
  nlink_t links = 0;
  off_t size = 0;
  timespec modified{};
  std::string bytes;
};

// The file at `path` as it stands (a failure of the test when there is none).
FileIdentity identity_of(const std::string& path);
// Fails the test for each way in which `after` is not `before`.
void expect_unchanged(const FileIdentity& before, const FileIdentity& after);
// Moves a file's modification time into the past, so that any write would move it.
void date_back(const std::string& path);

#endif
