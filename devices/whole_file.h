#ifndef DEVICES_WHOLE_FILE_H
#define DEVICES_WHOLE_FILE_H
// A file read or written whole, byte for byte, for a command-line program.

#include <string>
#include <string_view>

// Everything a file, pipe or FIFO holds; "-" is standard input. Raises the code of a failure
// (53 for a missing file, 75 for a folder), with the system's error number.
std::string read_whole_input(const std::string& name);
// Creates or empties a file and writes the bytes, synced to disk; "-" is standard output.
// Raises the code of a failure.
void write_whole_file(const std::string& path, std::string_view bytes);

#endif
