#ifndef DEVICES_DEVICES_H
#define DEVICES_DEVICES_H
// The DOS character devices output may be sent to: their names, the setting that leads each
// elsewhere, and the node or device each opens when that setting is empty.

#include <array>
#include <string>
#include <string_view>

struct Device {
  std::string_view name;      // as DOS spells it
  std::string_view variable;  // the environment variable that names another path, a print command or a print queue
  bool serial;                // a serial port: a terminal line there is set to 9600 8N1
  std::string_view node;      // the default node
  std::string_view fallback;  // the node taken when the default one does not exist; empty: none
  std::string_view follows;   // the device this one is while its own variable is not set; empty: none
  bool queue_last;            // with neither node there, the print system's default destination
};

// PRN is LPT1 and AUX is COM1 unless their own variables say otherwise; an LPT port is the
// parallel port node where it exists, else the USB printer node, and LPT1 without either is
// the print system's default printer.
inline constexpr std::array<Device, 9> devices = {{
    {"PRN", "BXQ_PRN", false, "", "", "LPT1", false},
    {"AUX", "BXQ_AUX", true, "", "", "COM1", false},
    {"LPT1", "BXQ_LPT1", false, "/dev/lp0", "/dev/usb/lp0", "", true},
    {"LPT2", "BXQ_LPT2", false, "/dev/lp1", "/dev/usb/lp1", "", false},
    {"LPT3", "BXQ_LPT3", false, "/dev/lp2", "/dev/usb/lp2", "", false},
    {"COM1", "BXQ_COM1", true, "/dev/ttyS0", "", "", false},
    {"COM2", "BXQ_COM2", true, "/dev/ttyS1", "", "", false},
    {"COM3", "BXQ_COM3", true, "/dev/ttyS2", "", "", false},
    {"COM4", "BXQ_COM4", true, "/dev/ttyS3", "", "", false},
}};

// A device variable that begins with this names a print queue: "cups:" alone the default
// destination, "cups:NAME" the queue NAME.
inline constexpr std::string_view print_queue_prefix = "cups:";

// The device output goes to until the setting names another.
inline constexpr std::string_view default_device = devices[0].name;

// The device of that name, exactly as spelt; null for any other name.
constexpr const Device* find_device(std::string_view name) {
  for (const Device& d : devices)
    if (d.name == name) return &d;
  return nullptr;
}

#endif
