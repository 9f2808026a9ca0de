#ifndef PLATFORM_OUTPUT_TARGET_H
#define PLATFORM_OUTPUT_TARGET_H
// Where a DOS output name leads on this system: a file, a device node or a print command.

#include <functional>
#include <string>

struct OutputTarget {
  enum class Kind { file, device, command };
  Kind kind = Kind::file;
  std::string path;      // file or device node; the command line for a command
  bool serial = false;   // a serial port, set to raw 9600 8N1 when opened
  bool printer = false;  // a printer node of the lp or usblp driver
};

// Resolves an output name. Device names (PRN, AUX, LPT1-3, COM1-4) follow their BXQ_<NAME>
// setting or the default node; a file name has backslashes as separators and a drive letter
// resolved through BXQ_DRIVE_<letter>. Raises the code of a name that cannot be resolved.
OutputTarget resolve_output_target(const std::string& name,
                                   const std::function<std::string(const std::string&)>& environment);

#endif
