#ifndef REVIEW_REVIEW_MENU_H
#define REVIEW_REVIEW_MENU_H
// The review menu after a data check: print, copy to a file, view again, or a command shell.

class Platform;
struct RunState;

// Offers the message lines 1 to line_count for printing (P), copying (C) and viewing (M), and
// a command shell (D); returns on Esc. A failure while the menu, the viewer or the shell runs
// goes to the error trap, and the menu is drawn again.
void review_menu(RunState& state, Platform& io, int line_count);

#endif
