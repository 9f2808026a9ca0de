// Any text as the PXCNFG setting: parsing never fails and always gives a device name and a
// label that are not empty and carry no blanks at either end, and an option text that is
// empty or the NOBEEP option as written; the device status is good exactly for the DOS device names.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "devices/devices.h"
#include "formdata/text.h"
#include "shell/output_device_setting.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "printer_setting_fuzz: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool blank_at_an_end(const std::string& s) { return !s.empty() && (s.front() == ' ' || s.back() == ' '); }

// What the option text must be. The text before the first NOBEEP is stripped from the front
// as long as the setting begins with it, like the text before PRINT: for the device; when
// that text is itself the start of NOBEEP (N, NO, ..., NOBEE) the stripping eats into the
// option, so the option no longer begins with NOBEEP.
void check_options(const std::string& upper, const std::string& options) {
  if (options.find(',') != std::string::npos) fault("a comma in the options", options);
  if (!options.empty() && options.back() == ' ') fault("a trailing blank in the options", options);
  std::size_t at = upper.find("NOBEEP");
  if (at == std::string::npos) {
    if (!options.empty()) fault("options without NOBEEP in the setting", options);
    return;
  }
  std::string_view before = std::string_view(upper).substr(0, at);
  bool eats_into_option = !before.empty() && std::string_view("NOBEEP").starts_with(before);
  if (!eats_into_option && !options.starts_with("NOBEEP")) fault("options do not begin with NOBEEP", options);
  if (upper.find(options) == std::string::npos) fault("options are not a part of the setting", options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string setting(reinterpret_cast<const char*>(data), size);
  std::string device_name{default_device};
  std::string options;
  std::string label;
  parse_printer_setting(setting, device_name, options, label);

  if (device_name.empty() || label.empty()) fault("empty device name or label", setting);
  if (blank_at_an_end(device_name) || blank_at_an_end(label)) fault("blank at an end of the device", device_name);
  if (device_name != label) fault("label differs from the device name", label);
  if (device_name.find(',') != std::string::npos) fault("a comma in the device name", device_name);
  for (char c : device_name)
    if (c >= 'a' && c <= 'z') fault("a lower-case letter in the device name", device_name);
  std::string upper = to_upper_cp437(setting);
  if (device_name != default_device && upper.find(device_name) == std::string::npos)
    fault("device name is not a part of the setting", device_name);
  check_options(upper, options);

  DeviceStatus status = DeviceStatus::unchecked;
  std::string checked = device_name;
  check_output_device(checked, status);
  if (checked != device_name) fault("the device check changed a trimmed name", checked);
  bool known = false;
  for (const Device& d : devices) known = known || checked == d.name;
  if (status != (known ? DeviceStatus::good : DeviceStatus::bad)) fault("device status", checked);
  return 0;
}
