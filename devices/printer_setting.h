#ifndef DEVICES_PRINTER_SETTING_H
#define DEVICES_PRINTER_SETTING_H
// The printer setting PXCNFG, which the forms program reads too: "PRINT:" and the DOS device
// that printed output goes to, and the option that silences every sound.

#include <string>
#include <string_view>

// The output option, as the setting spells it, that silences every sound.
constexpr std::string_view nobeep_option = "NOBEEP";

// part-before(s, t): s up to the first t; all of s when t is empty or absent.
std::string part_before(const std::string& s, const std::string& t);
// strip-leading(s, t): removes t from the front of s as long as s begins with it.
std::string strip_leading(std::string s, const std::string& t);

// Parses the setting text (as PXCNFG holds it) into the device name, options and label.
void parse_printer_setting(const std::string& setting, std::string& device_name, std::string& options,
                           std::string& destination_label);

#endif
