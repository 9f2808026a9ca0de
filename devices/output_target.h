#ifndef DEVICES_OUTPUT_TARGET_H
#define DEVICES_OUTPUT_TARGET_H
// Where a DOS output name leads on this system: a file, a device path, a print command or a
// print queue.

#include <functional>
#include <string>

#include "devices/path_lookup.h"

using Environment = std::function<std::string(const std::string&)>;

struct OutputTarget {
  enum class Kind { file, device, command, queue };
  Kind kind = Kind::file;
  std::string path;      // file or device path; the command line for a command; the queue's name, empty for the default
  std::string start;     // the folder a relative path begins in, taken exactly; empty: the current directory
  LetterCase names = LetterCase::exact;  // how the names of `path` are matched
  bool serial = false;   // a serial device: a terminal line there is set to 9600 8N1
  bool creatable = true; // a missing file may be created (never a node in the device folder)
};

// Resolves an output name. A device name (the table in devices.h) follows its setting (a
// Linux path, taken exactly, a print command after a bar, or a print queue after "cups:"),
// else the device it follows, else its default node; a file name has backslashes as
// separators, a drive letter that leads to the folder of BXQ_DRIVE_<letter>, and names that
// are matched as DOS matches them. Raises the code of a name that cannot be resolved: 64 for
// an empty name or command, 76 for a drive letter that is not set.
OutputTarget resolve_output_target(const std::string& name, const Environment& environment);

#endif
