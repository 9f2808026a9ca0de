#ifndef SHELL_ALIGNMENT_H
#define SHELL_ALIGNMENT_H
// Form alignment: two X marks printed on the paper form, try after try, until Esc.

#include <string>

#include "screens/shell_state.h"

class Platform;

// The dialogue of key A; returns on Esc. Shows the device error screen for a device that is
// not one of the DOS devices.
void align_form(ShellState& state, Platform& io, const std::string& device_name, const std::string& options,
                DeviceStatus device_status, const std::string& destination_label, Mark& header_mark,
                Stage& stage);
// Sends one mark line to the device; a failure goes to the error trap, after which the
// channel is closed as after a try that succeeded, and a print job that failed is cancelled.
void print_alignment_marks(ShellState& state, Platform& io, const std::string& device_name, Stage& stage);

#endif
