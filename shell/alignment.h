#ifndef SHELL_ALIGNMENT_H
#define SHELL_ALIGNMENT_H
// Form alignment: two X marks printed on the paper form, try after try, until Esc.

#include <string>

class Platform;
struct ShellState;

// The dialogue of key A; returns on Esc. Shows the device error screen for a mark "B".
void align_form(ShellState& state, Platform& io, const std::string& device_name, const std::string& options,
                const std::string& device_status, const std::string& destination_label,
                std::string& header_mark, std::string& stage_name);
// Sends one mark line to the device; a failure goes to the error trap, after which the
// channel is closed as after a try that succeeded.
void print_alignment_marks(ShellState& state, Platform& io, const std::string& device_name,
                           std::string& stage_name);

#endif
