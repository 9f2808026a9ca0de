#include "platform/output_target.h"

#include <array>
#include <sys/stat.h>

#include "platform/failure.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string printer_node(int n) {
  std::string parallel = "/dev/lp" + std::to_string(n);
  if (exists(parallel)) return parallel;
  return "/dev/usb/lp" + std::to_string(n);
}

}  // namespace

OutputTarget resolve_output_target(const std::string& name,
                                   const std::function<std::string(const std::string&)>& environment) {
  static const std::array<std::string, 9> devices = {"PRN",  "AUX",  "LPT1", "LPT2", "LPT3",
                                                     "COM1", "COM2", "COM3", "COM4"};
  OutputTarget t;
  for (const std::string& device : devices) {
    if (name != device) continue;
    std::string setting = environment("BXQ_" + device);
    if (!setting.empty()) {
      if (setting[0] == '|') {
        t.kind = OutputTarget::Kind::command;
        t.path = setting.substr(1);
      } else {
        t.kind = OutputTarget::Kind::device;
        t.path = setting;
      }
      return t;
    }
    std::string canonical = device == "PRN" ? "LPT1" : device == "AUX" ? "COM1" : device;
    int n = canonical.back() - '0';
    t.kind = OutputTarget::Kind::device;
    if (canonical.starts_with("LPT")) {
      t.path = printer_node(n - 1);
      t.printer = true;
    } else {
      t.path = "/dev/ttyS" + std::to_string(n - 1);
      t.serial = true;
    }
    return t;
  }

  if (name.empty()) throw Failure{failure_code::bad_file_name};
  std::string path = name;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    char letter = static_cast<char>(path[0] & ~0x20);
    std::string root = environment(std::string("BXQ_DRIVE_") + letter);
    if (root.empty()) throw Failure{failure_code::path_not_found};
    std::string rest = path.substr(2);
    path = root;
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') path += '/';
    path += rest;
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  t.path = path;
  return t;
}
