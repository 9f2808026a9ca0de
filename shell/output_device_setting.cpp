#include "shell/output_device_setting.h"

#include "devices/devices.h"
#include "formdata/text.h"
#include "platform/platform.h"
#include "screens/run_state.h"

void read_output_device_setting(Platform& io, std::string& device_name, std::string& options,
                                std::string& destination_label) {
  parse_printer_setting(io.get_environment("PXCNFG"), device_name, options, destination_label);
}

void check_output_device(std::string& device_name, DeviceStatus& device_status) {
  device_name = right_trim(device_name);
  device_status = find_device(device_name) ? DeviceStatus::good : DeviceStatus::bad;
}
