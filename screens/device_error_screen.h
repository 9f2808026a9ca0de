#ifndef SCREENS_DEVICE_ERROR_SCREEN_H
#define SCREENS_DEVICE_ERROR_SCREEN_H
// The screen shown instead of printing to a configured name that is not a device.

#include <string>

class Platform;

// Shows that the configured name (as the destination label gives it) is not a character
// device; waits for a key. The error tone follows the options ("NOBEEP" silences it).
void show_device_error(Platform& io, const std::string& options, const std::string& destination_label);

#endif
