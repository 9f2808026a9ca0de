#ifndef DEVICES_FILE_OUTPUT_H
#define DEVICES_FILE_OUTPUT_H
// A copy's file: made where it is not there, emptied where it is, synced to disk at the close.

#include <span>

#include "devices/output_target.h"
#include "devices/path_output.h"

class FileOutput final : public PathOutput {
 public:
  // Opens the file, its names matched as `names` says; `read` are the files read on the
  // channels. Raises 70 for the saved form, else the code of a failure.
  FileOutput(const FileTarget& target, LetterCase names, std::span<const FileId> read, double timeout);
};

#endif
