#ifndef REVIEW_FILE_NAME_ENTRY_H
#define REVIEW_FILE_NAME_ENTRY_H
// The one-line editor that asks for the name of the file the messages are copied to.

#include <string>

class Platform;

// How the entry of a name ended (the cancel mark: "0" for Enter, "1" for Esc).
enum class CancelMark { entered, cancelled };

// Lets the user type a file name of up to 69 characters valid in a DOS path, in upper case.
// Enter gives the name, entered; Esc an empty name, cancelled. Refused keys beep through the
// options ("NOBEEP" silences them).
void enter_file_name(Platform& io, std::string& name, const std::string& options, CancelMark& cancel_mark);

#endif
