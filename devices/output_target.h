#ifndef DEVICES_OUTPUT_TARGET_H
#define DEVICES_OUTPUT_TARGET_H
// Where a DOS output name leads on this system: a file, a device node, a serial line, a print
// command or a print queue. The kind is chosen here, once; each kind is an output of its own.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "files/form_guard.h"

using Environment = std::function<std::string(const std::string&)>;

// A file named as DOS names files: backslashes for slashes, a drive letter for the folder of
// its setting.
struct FileTarget {
  std::string path;   // with slashes
  std::string start;  // a drive's folder, where the path begins; empty: the current directory
};
// A device's node or its setting's path (a printer, a FIFO, a file to add to), taken exactly.
struct DeviceNodeTarget {
  std::string path;
  Creation creation = Creation::outside_device_folder;  // a default node is never made
};
// The same for a serial port: a terminal line there is set to 9600 8N1.
struct SerialLineTarget {
  std::string path;
  Creation creation = Creation::outside_device_folder;
};
// A command line run by /bin/sh -c, which takes the bytes on its standard input.
struct PrintCommandTarget {
  std::string command_line;
};
// A queue of the print system.
struct PrintQueueTarget {
  std::string queue;  // empty: the print system's default destination
};

using OutputTarget = std::variant<FileTarget, DeviceNodeTarget, SerialLineTarget, PrintCommandTarget, PrintQueueTarget>;

// Resolves an output name. A device name (the table in devices.h) follows its setting (a
// Linux path, taken exactly, a print command after a bar, or a print queue after "cups:"),
// else the device it follows, else its default node; a file name has backslashes as
// separators and a drive letter that leads to the folder of BXQ_DRIVE_<letter>. Raises the
// code of a name that cannot be resolved: 64 for an empty name or command, 76 for a drive
// letter that is not set.
OutputTarget resolve_output_target(const std::string& name, const Environment& environment);

// The print queue a device name leads to (empty for the default destination); none when it
// leads elsewhere or nowhere.
std::optional<std::string> print_queue_of(const std::string& name, const Environment& environment);

#endif
