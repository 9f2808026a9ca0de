#include "devices/serial_line_output.h"

#include <fcntl.h>

#include "devices/device_line.h"

SerialLineOutput::SerialLineOutput(const SerialLineTarget& target, std::span<const FileId> read, double timeout)
    : PathOutput(OutputPath{target.path, "", LetterCase::exact, target.creation}, O_APPEND, read, timeout) {
  if (path_end() == PathEnd::terminal_line) set_serial_line(fd_.get());
}
