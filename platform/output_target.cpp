#include "platform/output_target.h"

#include <array>
#include <dirent.h>
#include <memory>
#include <strings.h>

#include "platform/failure.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// LPTn: the parallel port node where it exists, else the USB printer node.
std::string printer_node(int n) {
  std::string parallel = "/dev/lp" + std::to_string(n);
  if (exists(parallel)) return parallel;
  return "/dev/usb/lp" + std::to_string(n);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool is_form_name(const char* name) { return ::strcasecmp(name, protected_form_file) == 0; }

}  // namespace

OutputTarget resolve_output_target(const std::string& name, const Environment& environment) {
  static const std::array<std::string, 9> devices = {"PRN",  "AUX",  "LPT1", "LPT2", "LPT3",
                                                     "COM1", "COM2", "COM3", "COM4"};
  OutputTarget t;
  for (const std::string& device : devices) {
    if (name != device) continue;
    std::string canonical = device == "PRN" ? "LPT1" : device == "AUX" ? "COM1" : device;
    t.kind = OutputTarget::Kind::device;
    t.serial = canonical.starts_with("COM");
    std::string setting = environment("BXQ_" + device);
    if (!setting.empty()) {
      if (setting[0] == '|') {
        t.kind = OutputTarget::Kind::command;
        t.path = setting.substr(1);
        if (t.path.find_first_not_of(" \t") == std::string::npos) throw Failure{failure_code::bad_file_name};
      } else {
        t.path = setting;
        t.creatable = !setting.starts_with("/dev/");
      }
      return t;
    }
    int n = canonical.back() - '1';
    t.path = t.serial ? "/dev/ttyS" + std::to_string(n) : printer_node(n);
    t.creatable = false;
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
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/' && !path.ends_with('/')) path += '/';
    path += rest;
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  t.path = path;
  return t;
}

bool names_form_file(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!is_form_name(base.c_str())) return false;
  if (slash == std::string::npos) return true;
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat here, there;
  return ::stat(".", &here) == 0 && ::stat(folder.c_str(), &there) == 0 && same_file(here, there);
}

bool is_form_file(const struct stat& opened) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!is_form_name(entry->d_name)) continue;
    struct stat st;
    if (::stat(entry->d_name, &st) == 0 && same_file(st, opened)) return true;
  }
  return false;
}
