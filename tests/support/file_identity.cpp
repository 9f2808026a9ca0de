#include "tests/support/file_identity.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>

FileIdentity identity_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return {st.st_ino, st.st_nlink, st.st_size, st.st_mtim, bytes.str()};
}

void expect_unchanged(const FileIdentity& before, const FileIdentity& after) {
  EXPECT_EQ(after.inode, before.inode) << "the file was replaced";
  EXPECT_EQ(after.links, before.links) << "the file lost or gained a name";
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec);
  EXPECT_EQ(after.bytes, before.bytes);
}

void date_back(const std::string& path) {
  timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}
