#ifndef PLATFORM_FILE_CHANNELS_H
#define PLATFORM_FILE_CHANNELS_H
// Numbered channels over real files, devices and print commands, shared by every platform.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

constexpr int channel_count = 16;

class FileChannels {
 public:
  // `environment` looks up the settings that name devices and drives.
  explicit FileChannels(std::function<std::string(const std::string&)> environment);
  ~FileChannels();
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  void open_input(const std::string& name, int channel);
  bool at_end(int channel);
  std::string read_line(int channel);
  void open_output(const std::string& name, int channel);
  void write_bytes(int channel, std::string_view bytes);
  void write_line_end(int channel);
  void close(int channel);
  // Closes every channel without raising; for the way out of the program.
  void close_all() noexcept;

 private:
  struct Channel {
    int fd = -1;
    bool input = false;
    pid_t command = -1;   // a print command reading the channel, -1 when none
    bool is_printer = false;
    std::string buffer;   // read-ahead of an input channel
    std::size_t pos = 0;
    bool eof = false;
  };
  Channel& open_channel(int channel);
  bool fill(Channel& c);

  std::function<std::string(const std::string&)> environment_;
  std::array<Channel, channel_count + 1> channels_{};
};

#endif
