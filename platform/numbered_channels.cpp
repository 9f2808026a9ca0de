#include "platform/numbered_channels.h"

#include <cstring>
#include <vector>

// Line by line, for channels that read no more than a line at a time; the lines are copied
// into the text once they are read, or when a read fails.
void NumberedChannels::read_lines(int channel, ReadText& text, std::span<std::string_view> lines, int& stored) {
  std::string bytes;
  std::vector<std::size_t> ends;
  auto keep = [&] {
    text.bytes = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
    text.capacity = bytes.size() + 1;
    std::memcpy(text.bytes.get(), bytes.data(), bytes.size());
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      lines[i] = std::string_view(text.bytes.get() + begin, ends[i] - begin);
      begin = ends[i];
    }
    stored = static_cast<int>(ends.size());
  };
  try {
    for (std::size_t i = 0; i < lines.size() && !at_end(channel); ++i) {
      bytes += read_line(channel);
      ends.push_back(bytes.size());
    }
  } catch (...) {
    keep();
    throw;
  }
  keep();
}
