#ifndef PLATFORM_OUTPUT_TARGET_H
#define PLATFORM_OUTPUT_TARGET_H
// Where a DOS output name leads on this system: a file, a device path or a print command;
// and the guard that keeps output off the saved form.

#include <functional>
#include <string>
#include <sys/stat.h>

using Environment = std::function<std::string(const std::string&)>;

struct OutputTarget {
  enum class Kind { file, device, command };
  Kind kind = Kind::file;
  std::string path;      // file or device path; the command line for a command
  bool serial = false;   // named COM1-4 or AUX: a terminal line there is set to 9600 8N1
  bool creatable = true; // a missing path may be created (never a node under /dev)
};

// The saved form in the current directory; output never goes onto it.
constexpr const char* protected_form_file = "PX.SAV";

// Resolves an output name. Device names (PRN, AUX, LPT1-3, COM1-4) follow their BXQ_<NAME>
// setting or the default node; a file name has backslashes as separators and a drive letter
// resolved through BXQ_DRIVE_<letter>. Raises the code of a name that cannot be resolved:
// 64 for an empty name or command, 76 for a drive letter that is not set.
OutputTarget resolve_output_target(const std::string& name, const Environment& environment);

// Whether a path names the saved form by its name: PX.SAV in any letter case, in the current directory.
bool names_form_file(const std::string& path);
// Whether an opened file is the saved form: the same file as PX.SAV (any letter case) in
// the current directory, however it was reached.
bool is_form_file(const struct stat& opened);

#endif
