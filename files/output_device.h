#ifndef FILES_OUTPUT_DEVICE_H
#define FILES_OUTPUT_DEVICE_H
// An output opened on a channel, whatever its kind (a file, a device node, a serial line, a
// print command, a print queue), and the opening of one by the name the program gives.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/path_lookup.h"

class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Writes the bytes as they are. Raises the code of a failure.
  virtual void write(std::string_view bytes) = 0;
  // Completes the output and closes it (a file synced to disk, a line drained, a command
  // waited for, a job printed). Everything is done even when a step fails; the first failure
  // is raised.
  virtual void finish() = 0;
  // Whether a finish that raised left something that a finish again completes (a print job
  // that the print system has): the output then stays open on its channel.
  virtual bool unfinished() const noexcept { return false; }
  // Closes the output without completing it: a print job is cancelled, a print command ended.
  // Raises nothing.
  virtual void cancel() noexcept = 0;
};

// The outputs that the program's names lead to.
class OutputDevices {
 public:
  virtual ~OutputDevices() = default;
  // Opens the output `name` leads to, a file's names matched as `names` says. No output is
  // opened for writing on the saved form, by any name or link, nor on a file in `read` (the
  // files read on the channels): that raises 70. Raises the code of a failure.
  virtual std::unique_ptr<OutputDevice> open(const std::string& name, LetterCase names,
                                             std::span<const FileId> read) = 0;
  // What the outputs opened so far leave to be said once the program's screen is gone, a
  // line each without the program's name (print commands that failed, a print job refused
  // and why); and forgets it.
  virtual std::vector<std::string> take_notices() = 0;
};

#endif
