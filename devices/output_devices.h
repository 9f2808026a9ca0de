#ifndef DEVICES_OUTPUT_DEVICES_H
#define DEVICES_OUTPUT_DEVICES_H
// The outputs that DOS names lead to on this system: each name resolved to its target
// (output_target.h), and each kind of target opened as the output of its kind.

#include <memory>
#include <span>
#include <string>

#include "devices/output_device.h"
#include "devices/output_target.h"
#include "devices/queue_output.h"

class DeviceOutputs final : public OutputDevices {
 public:
  // `environment` gives the settings that name devices and drives, the device timeout, the
  // print log's folder and the page settings; `queues` opens a print queue, and without it
  // output to a queue finds no print system (68).
  explicit DeviceOutputs(Environment environment, QueueOpener queues = {});
  std::unique_ptr<OutputDevice> open(const std::string& name, LetterCase names, std::span<const FileId> read) override;

 private:
  Environment environment_;
  QueueOpener queues_;
};

#endif
