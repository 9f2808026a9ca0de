#include "devices/output_devices.h"

#include <utility>
#include <variant>

#include "devices/device_node_output.h"
#include "devices/device_timeout.h"
#include "devices/file_output.h"
#include "devices/print_command.h"
#include "devices/print_command_log.h"
#include "devices/print_queue_output.h"
#include "devices/serial_line_output.h"
#include "platform/failure.h"

namespace {

// What the open of any kind of output may need beside its target.
struct OpenContext {
  const Environment& environment;
  const QueueOpener& queues;
  PrintJobRecord& print_jobs;
  LetterCase names;
  std::span<const FileId> read;
  double timeout;
};

// Each kind of target opens as its own kind of output; a kind without its open here does not build.
std::unique_ptr<OutputDevice> open_target(const FileTarget& t, const OpenContext& c) {
  return std::make_unique<FileOutput>(t, c.names, c.read, c.timeout);
}
std::unique_ptr<OutputDevice> open_target(const DeviceNodeTarget& t, const OpenContext& c) {
  return std::make_unique<DeviceNodeOutput>(t, c.read, c.timeout);
}
std::unique_ptr<OutputDevice> open_target(const SerialLineTarget& t, const OpenContext& c) {
  return std::make_unique<SerialLineOutput>(t, c.read, c.timeout);
}
std::unique_ptr<OutputDevice> open_target(const PrintCommandTarget& t, const OpenContext& c) {
  return std::make_unique<PrintCommandOutput>(t, print_log_folder(c.environment), c.print_jobs, c.timeout);
}
std::unique_ptr<OutputDevice> open_target(const PrintQueueTarget& t, const OpenContext& c) {
  return std::make_unique<PrintQueueOutput>(t, c.queues, c.timeout, c.environment);
}

}  // namespace

DeviceOutputs::DeviceOutputs(Environment environment, QueueOpener queues)
    : environment_(std::move(environment)), queues_(std::move(queues)) {}

std::unique_ptr<OutputDevice> DeviceOutputs::open(const std::string& name, LetterCase names,
                                                  std::span<const FileId> read) {
  OutputTarget target = resolve_output_target(name, environment_);
  // A bad setting was refused at start-up; a program that did not check it waits as long as usual.
  double timeout = device_timeout_seconds(environment_(device_timeout_variable)).value_or(default_device_timeout);
  OpenContext context{environment_, queues_, print_jobs_, names, read, timeout};
  try {
    return std::visit([&](const auto& kind) { return open_target(kind, context); }, target);
  } catch (const Failure& f) {
    // The error screen shows the code alone; the words are said once the screen is gone.
    if (!f.cause.empty()) refusal_ = "a print job was not sent (error code " + std::to_string(f.code) + "): " + f.cause;
    throw;
  }
}

std::vector<std::string> DeviceOutputs::take_notices() {
  std::vector<std::string> notices;
  if (std::string jobs = print_jobs_.take_notice(); !jobs.empty()) notices.push_back(std::move(jobs));
  if (!refusal_.empty()) notices.push_back(std::exchange(refusal_, std::string()));
  return notices;
}
