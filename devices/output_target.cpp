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

// A device's path, on a serial line for a serial port.
OutputTarget device_path(const Device& device, std::string path, Creation creation) {
  if (device.serial) return SerialLineTarget{std::move(path), creation};
  return DeviceNodeTarget{std::move(path), creation};
}

// Where a device leads by its setting.
OutputTarget device_setting(const Device& device, const std::string& setting) {
  if (setting[0] == '|') {
    std::string command_line = setting.substr(1);
    if (command_line.find_first_not_of(" \t") == std::string::npos) throw Failure{failure_code::bad_file_name};
    return PrintCommandTarget{command_line};
  }
  if (setting.starts_with(print_queue_prefix)) return PrintQueueTarget{setting.substr(print_queue_prefix.size())};
  return device_path(device, setting, Creation::outside_device_folder);
}

}  // namespace

OutputTarget resolve_output_target(const std::string& name, const Environment& environment) {
  if (const Device* device = find_device(name)) {
    const Device* named = device;
    std::string setting = environment(std::string(device->variable));
    if (setting.empty() && !device->follows.empty()) {
      named = find_device(device->follows);
      setting = environment(std::string(named->variable));
    }
    // The setting of the device followed leads this one's output there; a path as this one.
    if (!setting.empty()) return device_setting(*device, setting);
    if (named->queue_last && !exists(std::string(named->node)) && !exists(std::string(named->fallback)))
      return PrintQueueTarget{};
    return device_path(*device, default_node(*named), Creation::never);
  }

  if (name.empty()) throw Failure{failure_code::bad_file_name};
  FileTarget t;
  std::string path = name;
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

std::optional<std::string> print_queue_of(const std::string& name, const Environment& environment) {
  if (!find_device(name)) return std::nullopt;
  try {
    OutputTarget target = resolve_output_target(name, environment);
    if (const auto* queue = std::get_if<PrintQueueTarget>(&target)) return queue->queue;
  } catch (const Failure&) {
    // A setting that leads nowhere, such as a bar without a command, is no queue either.
  }
  return std::nullopt;
}
