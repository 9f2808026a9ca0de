#ifndef DEVICES_OUTPUT_DEVICES_H
#define DEVICES_OUTPUT_DEVICES_H
// The outputs that DOS names lead to on this system: each name resolved to its target
// (output_target.h), and each kind of target opened as the output of its kind. What the
// outputs leave to be said at the end is kept here: the record of the print commands' jobs,
// and the words of an opening refused.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "devices/output_target.h"
#include "devices/print_command_log.h"
#include "devices/queue_output.h"
#include "files/output_device.h"

class DeviceOutputs final : public OutputDevices {
 public:
  // `environment` gives the settings that name devices and drives, the device timeout, the
  // print log's folder and the page settings; `queues` opens a print queue, and without it
  // output to a queue finds no print system (68).
  explicit DeviceOutputs(Environment environment, QueueOpener queues = {});
  std::unique_ptr<OutputDevice> open(const std::string& name, LetterCase names, std::span<const FileId> read) override;
  std::vector<std::string> take_notices() override;

 private:
  Environment environment_;
  QueueOpener queues_;
  PrintJobRecord print_jobs_;
  std::string refusal_;  // the last opening refused with words that say why: the code and the words
};

#endif
