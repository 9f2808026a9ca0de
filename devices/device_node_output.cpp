#include "devices/device_node_output.h"

#include <fcntl.h>

DeviceNodeOutput::DeviceNodeOutput(const DeviceNodeTarget& target, std::span<const FileId> read, double timeout)
    : PathOutput(OutputPath{target.path, "", LetterCase::exact, target.creation}, O_APPEND, read, timeout) {}
