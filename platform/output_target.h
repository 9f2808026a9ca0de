#ifndef PLATFORM_OUTPUT_TARGET_H
#define PLATFORM_OUTPUT_TARGET_H
// Where a DOS output name leads on this system: a file, a device path or a print command;
// and the guard that keeps output off the saved form, up to the open itself.

#include <functional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/channels.h"
#include "platform/os_error.h"
#include "platform/path_lookup.h"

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

// The saved form: the current directory, the files read as the form (known by what they are,
// from the moment they were opened), the files that its name in any letter case leads to now,
// and the places where links of that name point that hold nothing yet. None of it needs the
// folder to be listed.
struct SavedForm {
  using Id = FileId;
  Id folder{};
  std::vector<Id> files;
  std::vector<std::pair<Id, std::string>> link_ends;

  // Whether writing at `place` would write the form or create it.
  bool is_at(const Place& place) const;
  // Whether a file (as fstat reports it) is the form under another name.
  bool holds(const struct stat& file) const;
};
// The form as it stands now, with the files that were read as the form.
SavedForm saved_form(std::span<const FileId> read = {});

// An output opened, and what kind of access it is, which decides the code of its failures.
struct OpenedOutput {
  int fd = -1;
  Access access = Access::create;
};
// Opens the target for writing with `flags` (O_WRONLY and the rest; no O_CREAT or O_NOFOLLOW,
// which are its own). What is
// there is opened through the path descriptor it was judged on, so that no rename between the
// judging and the open can put another file, the form above all, in its place; the form is
// never opened for writing. Where nothing is, a file is created when the target allows it,
// never over one that appeared since. Raises 70 for the form, else the code of the failure.
OpenedOutput open_output_target(const OutputTarget& target, const SavedForm& form, int flags);

// Whether a folder is the device folder /dev or lies below it, judged by the folders
// themselves and not by how the path was spelt. When that cannot be told, it counts as inside.
bool inside_device_folder(int folder);

#endif
