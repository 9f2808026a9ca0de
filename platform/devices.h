#ifndef PLATFORM_DEVICES_H
#define PLATFORM_DEVICES_H
// The DOS character devices output may be sent to: their names, the setting that leads each
// elsewhere, and the node each opens when that setting is empty.

#include <array>
#include <string>
#include <string_view>

struct Device {
  std::string_view name;      // as DOS spells it
  std::string_view variable;  // the environment variable that names another path or a print command
  bool serial;                // a serial port: a terminal line there is set to 9600 8N1
  std::string_view node;      // the default node
  std::string_view fallback;  // the node taken when the default one does not exist; empty: none
};

// PRN is LPT1 and AUX is COM1; an LPT port is the parallel port node where it exists, else
// the USB printer node.
inline constexpr std::array<Device, 9> devices = {{
    {"PRN", "BXQ_PRN", false, "/dev/lp0", "/dev/usb/lp0"},
    {"AUX", "BXQ_AUX", true, "/dev/ttyS0", ""},
    {"LPT1", "BXQ_LPT1", false, "/dev/lp0", "/dev/usb/lp0"},
    {"LPT2", "BXQ_LPT2", false, "/dev/lp1", "/dev/usb/lp1"},
    {"LPT3", "BXQ_LPT3", false, "/dev/lp2", "/dev/usb/lp2"},
    {"COM1", "BXQ_COM1", true, "/dev/ttyS0", ""},
    {"COM2", "BXQ_COM2", true, "/dev/ttyS1", ""},
    {"COM3", "BXQ_COM3", true, "/dev/ttyS2", ""},
    {"COM4", "BXQ_COM4", true, "/dev/ttyS3", ""},
}};

// The device output goes to until the setting names another.
inline constexpr std::string_view default_device = devices[0].name;

// The device of that name, exactly as spelt; null for any other name.
constexpr const Device* find_device(std::string_view name) {
  for (const Device& d : devices)
    if (d.name == name) return &d;
  return nullptr;
}

#endif
