#ifndef TERMINAL_TERMINAL_CAPABILITIES_H
#define TERMINAL_TERMINAL_CAPABILITIES_H
// Control sequences of the terminal in use, from its terminfo entry, for the moments when the
// terminal library is not the one writing: handing the screen to a shell, and a crash.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Bracketed paste: pasted text arrives between markers, so that it can never act as keys.
constexpr std::string_view bracketed_paste_on = "\x1b[?2004h";
constexpr std::string_view bracketed_paste_off = "\x1b[?2004l";

// What to say of a terminal type that the terminal library does not know.
std::string unusable_terminal_text();

// Raises std::runtime_error, saying what to set, for a terminal type that is unknown or that
// cannot place the cursor or clear the screen (such as "dumb"); sends nothing to the terminal.
void require_drawable_terminal();

// The bytes of a string capability, padding resolved; empty when the terminal lacks it.
// Needs the terminal library started.
std::string capability_bytes(const char* name);

// What gives the screen back without the terminal library: plain colours, the cursor shown,
// the keypad in its normal mode, bracketed paste off and the user's own screen (or a cleared one where the
// terminal has no second screen).
std::string screen_reset_bytes();

// What takes the screen and the modes of start-up again without the terminal library, after
// a stop: the program's own screen, the keypad in keypad-transmit mode, bracketed paste on.
std::string screen_resume_bytes();

// The cursor, editing and function keys and the numeric keypad as the terminal's description
// says it sends them, each with its DOS key (the keypad's as the characters printed on its
// keys): those that begin with Esc, the first of a sequence named twice first. Needs the
// terminal library started, or at least the description read (setupterm).
std::vector<std::pair<std::string, std::string>> described_keys();

#endif
