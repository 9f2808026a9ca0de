#ifndef PLATFORM_TERMINAL_CAPABILITIES_H
#define PLATFORM_TERMINAL_CAPABILITIES_H
// Control sequences of the terminal in use, from its terminfo entry, for the moments when the
// terminal library is not the one writing: handing the screen to a shell, and a crash.

#include <string>

// The bytes of a string capability, padding resolved; empty when the terminal lacks it.
// Needs the terminal library started.
std::string capability_bytes(const char* name);

// What gives the screen back without the terminal library: plain colours, the cursor shown,
// the keypad in its normal mode and the user's own screen (or a cleared one where the
// terminal has no second screen).
std::string screen_reset_bytes();

#endif
