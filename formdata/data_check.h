#ifndef FORMDATA_DATA_CHECK_H
#define FORMDATA_DATA_CHECK_H
// The data check of key C: the math warning, the warning-level prompt, the checking screen,
// the load of the saved form and the rule groups; it ends in the review of the messages.

class Platform;
struct ShellState;

// Runs a data check; returns to the main menu, which redraws itself.
void start_data_check(ShellState& state, Platform& io);

#endif
