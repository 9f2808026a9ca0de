#ifndef DEVICES_SERIAL_LINE_OUTPUT_H
#define DEVICES_SERIAL_LINE_OUTPUT_H
// A serial port's node or the path its setting names: added to; a terminal line there is set
// to raw 9600 baud, 8 data bits, no parity, 1 stop bit, and drained at the close.

#include <span>

#include "devices/output_target.h"
#include "devices/path_output.h"

class SerialLineOutput final : public PathOutput {
 public:
  // Opens the line; `read` are the files read on the channels. Raises 70 for the saved form,
  // else the code of a failure.
  SerialLineOutput(const SerialLineTarget& target, std::span<const FileId> read, double timeout);
};

#endif
