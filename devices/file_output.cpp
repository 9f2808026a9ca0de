/*
 * Lets the base class open the path, then cuts a regular file to zero length.
 */
#include "devices/file_output.h"

#include <cerrno>
#include <unistd.h>

FileOutput::FileOutput(const FileTarget& target, LetterCase names, std::span<const FileId> read, double timeout)
    : PathOutput(OutputPath{target.path, target.start, names, Creation::anywhere}, 0, read, timeout) {
  // A path that led to anything else, such as a terminal, skips the truncation.
  if (path_end() == PathEnd::regular_file && ::ftruncate(fd_.get(), 0) != 0) raise_os_error(errno, access_);
}
