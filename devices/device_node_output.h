#ifndef DEVICES_DEVICE_NODE_OUTPUT_H
#define DEVICES_DEVICE_NODE_OUTPUT_H
// A device's node (a parallel or USB printer) or the path its setting names (a FIFO, a file):
// added to, as a printer goes on with its paper.

#include <span>

#include "devices/output_target.h"
#include "devices/path_output.h"

class DeviceNodeOutput final : public PathOutput {
 public:
  // Opens the node; `read` are the files read on the channels. Raises 70 for the saved form,
  // else the code of a failure.
  DeviceNodeOutput(const DeviceNodeTarget& target, std::span<const FileId> read, double timeout);
};

#endif
