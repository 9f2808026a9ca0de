#ifndef DEVICES_WHOLE_FILE_H
#define DEVICES_WHOLE_FILE_H
// A file read or written whole, byte for byte, for a command-line program.

#include <string>
#include <string_view>

// Everything a file, pipe or FIFO holds; "-" is standard input. Raises the code of a failure
// (53 for a missing file, 75 for a folder), with the system's error number.
std::string read_whole_input(const std::string& name);
// Writes the bytes as the whole of a file, synced to disk. A file (or a new one; through a
// link, the file it leads to) is written beside itself under a name of its own and takes its
// place only once whole, keeping its permissions, so that a failure leaves it as it was;
// anything else (a device, a FIFO; "-" for standard output) is written as it is. Raises the
// code of a failure.
void write_whole_file(const std::string& path, std::string_view bytes);
// Removes the file of that name (through a link, the file it leads to), so that no output
// of an earlier run is taken for this one's; nothing else, nor "-", is touched. Raises the
// code of a failure other than a file that is not there.
void remove_whole_file(const std::string& path);

#endif
