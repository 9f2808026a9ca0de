#include "devices/printer_setting.h"

#include "devices/devices.h"
#include "platform/dos_text.h"

std::string part_before(const std::string& s, const std::string& t) {
  if (t.empty()) return s;
  std::size_t at = s.find(t);
  return at == std::string::npos ? s : s.substr(0, at);
}

std::string strip_leading(std::string s, const std::string& t) {
  if (s.empty() || t.empty() || t.size() > s.size()) return s;
  while (!t.empty() && s.starts_with(t)) s.erase(0, t.size());
  return s;
}

void parse_printer_setting(const std::string& setting, std::string& device_name, std::string& options,
                           std::string& destination_label) {
  std::string s = to_upper_cp437(setting);
  std::string d = strip_leading(s, part_before(s, "PRINT:"));
  d = strip_leading(d, "PRINT:");
  d = part_before(d, ",");
  d = left_trim(right_trim(d));
  device_name = d;
  destination_label = d;

  std::string o = strip_leading(s, part_before(s, std::string(nobeep_option)));
  o = part_before(o, ",");
  options = right_trim(o);

  if (d.empty()) {
    destination_label = default_device;
    device_name = default_device;
  }
}
