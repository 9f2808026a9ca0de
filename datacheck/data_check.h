#ifndef DATACHECK_DATA_CHECK_H
#define DATACHECK_DATA_CHECK_H
// The data check of key C: the math warning, the warning-level prompt, the checking screen,
// the load of the saved form and the rule groups; it ends in the review of the messages.

#include <string_view>

class Platform;
struct RunState;

// The identification line and the maker's notice the data check puts in place.
extern const char* const data_check_identification;
extern const char* const data_check_notice;

// Runs a data check; returns to the main menu, which redraws itself.
void start_data_check(RunState& state, Platform& io);

// The note of the checking screen once the form is known to be a continuation form.
extern const char* const continuation_form_note;

// The screen that stays up while the form is loaded and checked, with a note below its two
// lines when one is given (the note ends its line).
void show_checking_screen(Platform& io, std::string_view note = {});

#endif
