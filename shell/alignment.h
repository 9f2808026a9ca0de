#ifndef SHELL_ALIGNMENT_H
#define SHELL_ALIGNMENT_H
// Form alignment: two X marks printed on the paper form, try after try, until Esc.

class Platform;
struct RunState;

// The dialogue of key A on the configured device; returns on Esc. Shows the device error
// screen for a device that is not one of the DOS devices.
void align_form(RunState& state, Platform& io);
// Sends one mark line to the configured device; a failure goes to the error trap, after which
// the channel is closed as after a try that succeeded, and a print job that failed is cancelled.
void print_alignment_marks(RunState& state, Platform& io);

#endif
