#include "shell/output_config.h"

#include "formdata/text.h"
#include "platform/devices.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/shell_state.h"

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

void parse_output_config(const std::string& setting, std::string& device_name, std::string& options,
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

void read_output_config(Platform& io, std::string& device_name, std::string& options,
                        std::string& destination_label) {
  parse_output_config(io.get_environment("PXCNFG"), device_name, options, destination_label);
}

void check_output_device(std::string& device_name, DeviceStatus& device_status) {
  device_name = right_trim(device_name);
  device_status = find_device(device_name) ? DeviceStatus::good : DeviceStatus::bad;
}

void show_device_error(Platform& io, const std::string& /*device_name*/, const std::string& options,
                       const std::string& destination_label) {
  draw_frame(io);
  draw_box(io);
  io.move_cursor(4, 37);
  io.set_colours(31, 0);
  io.write_text("ERROR");
  io.end_line();
  io.set_colours(7, 0);
  write_at(io, 9, 7, "THE DEVICE/FILE (" + destination_label + ")");
  write_at(io, 10, 7, "SET IN THE ENVIROMENTAL VARIABLE `PXCNFG' FOR PAXTER'S PRINTED");
  io.end_line();
  write_at(io, 11, 7, "OUTPUT");
  io.set_colours(15, 0);
  io.write_text(" DOES NOT APPEAR TO BE A CHARACTER DEVICE TO WHICH PRINTING OF");
  io.set_foreground(7);
  io.move_cursor(12, 7);
  io.set_foreground(15);
  io.write_text("THE REQUESTED DATA/FUNCTION SHOULD BE ATTEMPTED.");
  io.set_colours(7, 0);
  io.write_text(" PRINTING THE");
  io.end_line();
  write_at(io, 13, 7, "REQUESTED DATA/FUNCTION TO A FILE IS PROVIDED BY OTHER SELECTIONS.");
  io.end_line();
  write_at(io, 14, 7, "THE CORRECT SYNTAX IS `SET PXCNFG = PRINT:[DEVICE]' WHERE DEVICE IS");
  io.end_line();
  write_at(io, 15, 7, "PRN, LPT1, LPT2, LPT3, AUX,  COM1, COM2, COM3, OR COM4 WITH NO COLON");
  io.end_line();
  write_at(io, 16, 7, "AFTER THE DEVICE NAME. SEE THE INSTALL TEXT FILE FOR OTHER OPTIONS.");
  io.end_line();
  io.set_foreground(7);
  write_at(io, 21, 34, "Press any key.");
  io.end_line();
  error_tone(io, options);
  io.wait_key();
}
