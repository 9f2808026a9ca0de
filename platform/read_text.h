#ifndef PLATFORM_READ_TEXT_H
#define PLATFORM_READ_TEXT_H
// The bytes of a file read whole, which the lines read from them are views into: they live as
// long as those lines are in use, and the next read may reuse their room.

#include <cstddef>
#include <memory>

struct ReadText {
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;  // the size of `bytes`
};

#endif
