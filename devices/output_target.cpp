#include "devices/output_target.h"

#include <sys/stat.h>

#include "devices/devices.h"
#include "platform/failure.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The node a device opens when its setting is empty.
std::string default_node(const Device& device) {
  std::string node(device.node);
  if (device.fallback.empty() || exists(node)) return node;
  return std::string(device.fallback);
}

}  // namespace

OutputTarget resolve_output_target(const std::string& name, const Environment& environment) {
  OutputTarget t;
  if (const Device* device = find_device(name)) {
    t.kind = OutputTarget::Kind::device;
    t.serial = device->serial;
    std::string setting = environment(std::string(device->variable));
    if (setting.empty() && !device->follows.empty()) {
      device = find_device(device->follows);
      setting = environment(std::string(device->variable));
    }
    if (!setting.empty()) {
      if (setting[0] == '|') {
        t.kind = OutputTarget::Kind::command;
        t.path = setting.substr(1);
        if (t.path.find_first_not_of(" \t") == std::string::npos) throw Failure{failure_code::bad_file_name};
      } else if (setting.starts_with(print_queue_prefix)) {
        t.kind = OutputTarget::Kind::queue;
        t.path = setting.substr(print_queue_prefix.size());
      } else {
        t.path = setting;
      }
      return t;
    }
    if (device->queue_last && !exists(std::string(device->node)) && !exists(std::string(device->fallback))) {
      t.kind = OutputTarget::Kind::queue;
      return t;
    }
    t.path = default_node(*device);
    t.creatable = false;
    return t;
  }

  if (name.empty()) throw Failure{failure_code::bad_file_name};
  std::string path = name;
  t.names = LetterCase::ignored;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    char letter = static_cast<char>(path[0] & ~0x20);
    t.start = environment(std::string("BXQ_DRIVE_") + letter);
    if (t.start.empty()) throw Failure{failure_code::path_not_found};
    // The drive's folder is its root: A:NAME and A:\NAME are the same file.
    std::size_t rest = path.find_first_not_of("\\/", 2);
    path = rest == std::string::npos ? "." : path.substr(rest);
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  t.path = path;
  return t;
}
