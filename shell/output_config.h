#ifndef SHELL_OUTPUT_CONFIG_H
#define SHELL_OUTPUT_CONFIG_H
// The output device setting PXCNFG: the device name, the NOBEEP option and the device status
// mark.

#include <string>

#include "screens/shell_state.h"

class Platform;

// part-before(s, t): s up to the first t; all of s when t is empty or absent.
std::string part_before(const std::string& s, const std::string& t);
// strip-leading(s, t): removes t from the front of s as long as s begins with it.
std::string strip_leading(std::string s, const std::string& t);

// Parses the setting text (as PXCNFG holds it) into the device name, options and label.
void parse_output_config(const std::string& setting, std::string& device_name, std::string& options,
                         std::string& destination_label);
// Reads PXCNFG and sets the output device name, the option string and the destination label.
void read_output_config(Platform& io, std::string& device_name, std::string& options,
                        std::string& destination_label);
// Removes trailing blanks from the device name; the status is good for a DOS device name, else bad.
void check_output_device(std::string& device_name, DeviceStatus& device_status);

#endif
