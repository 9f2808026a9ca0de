#ifndef DATACHECK_END_OF_CHECK_H
#define DATACHECK_END_OF_CHECK_H
// The two ends of a data check. The normal end shows the messages and opens the review menu;
// the overflow end, after a full message list, tells the user that checking may be incomplete
// and opens the review menu directly. Both go back to the main menu.

class Platform;
struct RunState;

// Draws the overflow notice with the message capacity.
void show_overflow_screen(Platform& io, int capacity);
// The end of a check whose rules ran through: the viewer, then the review menu.
void normal_end(RunState& state, Platform& io);
// The end of a check cut short by a full list: the notice, a beep, one key (Esc included),
// then the review menu with all 900 lines.
void overflow_end(RunState& state, Platform& io);

#endif
