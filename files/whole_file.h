#ifndef FILES_WHOLE_FILE_H
#define FILES_WHOLE_FILE_H
// A file read whole, byte for byte, for a command-line program.

#include <string>

// Everything a file, pipe or FIFO holds; "-" is standard input. Raises the code of a failure
// (53 for a missing file, 75 for a folder), with the system's error number; ends the program
// (ProgramEnd) when a signal asks for the end while it waits for input.
std::string read_whole_input(const std::string& name);

#endif
