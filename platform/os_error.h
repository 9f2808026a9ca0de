#ifndef PLATFORM_OS_ERROR_H
#define PLATFORM_OS_ERROR_H
// The one table from what the system reports to the codes of the error trap.

// The code for system error number `err`; `reading` tells a file to read from one to write.
int failure_code_for(int err, bool reading);
// Raises the failure for system error number `err`.
[[noreturn]] void raise_os_error(int err, bool reading);

#endif
