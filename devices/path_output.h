#ifndef DEVICES_PATH_OUTPUT_H
#define DEVICES_PATH_OUTPUT_H
// An output on a path (a file, a device node, a serial line), opened through the guard of the
// saved form. What the path led to decides how the close completes it: a regular file is
// synced to disk, a terminal line drained; a printer of the lp or usblp driver is asked to
// report its faults, and its status says what a failed write means.

#include <span>

#include "devices/descriptor_output.h"
#include "files/form_guard.h"
#include "files/path_lookup.h"

class PathOutput : public DescriptorOutput {
 public:
  void finish() override;
  void cancel() noexcept override;

 protected:
  // What the path led to.
  enum class PathEnd { node, regular_file, terminal_line };
  // Opens the path for writing, non-blocking, with `flags` beside (O_APPEND); `read` are the
  // files read on the channels. Raises 70 for the saved form, else the code of a failure.
  PathOutput(const OutputPath& path, int flags, std::span<const FileId> read, double timeout);
  PathEnd path_end() const { return end_; }
  int write_failure_code(int err) const override;

 private:
  PathEnd end_ = PathEnd::node;
};

#endif
