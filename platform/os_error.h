#ifndef PLATFORM_OS_ERROR_H
#define PLATFORM_OS_ERROR_H
// The one table from what the system reports to the codes of the error trap.

#include <string>

// What the failing operation was doing, which decides the code of some reports.
enum class Access {
  read,     // reading a file
  create,   // writing a file that may be created
  device,   // writing a device node, a FIFO or a print command that must already exist
  printer,  // writing a printer of the lp or usblp driver
};

// The code for system error number `err`.
int failure_code_for(int err, Access access);
// The code for an error in opening `path`: as above, except that a file to read whose
// folder does not exist is a path that was not found.
int failure_code_for_open(int err, Access access, const std::string& path);
// The code a printer's status byte (as the lp and usblp drivers report it) gives:
// paper out, off line or a fault; 0 when the status shows none of them.
int failure_code_for_printer_status(int status);
// Raises the failure for system error number `err`.
[[noreturn]] void raise_os_error(int err, Access access);
// The same for callers that only tell reading a file (true) from writing one.
[[noreturn]] void raise_os_error(int err, bool reading);

#endif
