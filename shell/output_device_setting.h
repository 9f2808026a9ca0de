#ifndef SHELL_OUTPUT_DEVICE_SETTING_H
#define SHELL_OUTPUT_DEVICE_SETTING_H
// The output device setting PXCNFG: the device name, the NOBEEP option and the device status
// mark.

#include <string>

#include "devices/printer_setting.h"
#include "screens/run_state.h"

class Platform;

// Reads PXCNFG and sets the output device name, the option string and the destination label.
void read_output_device_setting(Platform& io, std::string& device_name, std::string& options,
                                std::string& destination_label);
// Removes trailing blanks from the device name; the status is good for a DOS device name, else bad.
void check_output_device(std::string& device_name, DeviceStatus& device_status);

#endif
