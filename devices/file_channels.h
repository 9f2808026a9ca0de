#ifndef DEVICES_FILE_CHANNELS_H
#define DEVICES_FILE_CHANNELS_H
// Numbered channels over real files, devices, print commands and print queues, which every
// platform holds: the inputs read in input_channel.h, the outputs written in output_channel.h.
// No write waits for ever: a device that takes no data for the device timeout fails, and a
// request to end the program (a signal) cuts any wait for a device short with ProgramEnd.
// The hook of the device waits is told before each open for output, write and close.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "devices/input_channel.h"
#include "devices/output_channel.h"
#include "devices/path_lookup.h"
#include "devices/queue_output.h"
#include "platform/numbered_channels.h"

constexpr int channel_count = 16;

// What open_input takes: regular files alone, or streams too (pipes, FIFOs, "-").
enum class InputKinds { files, streams };

class FileChannels : public NumberedChannels {
 public:
  // `environment` looks up the settings that name devices and drives and the device timeout.
  // `names`: how the names given to open_input and the file names given to open_output are
  // matched: as DOS matches them for the names a user types in the program, exactly for paths.
  // `inputs`: whether open_input opens regular files alone or streams as open_stream_input does.
  // `queues` opens a print queue; without it, output to a queue finds no print system (68).
  explicit FileChannels(std::function<std::string(const std::string&)> environment,
                        LetterCase names = LetterCase::ignored, InputKinds inputs = InputKinds::files,
                        QueueOpener queues = {});
  ~FileChannels() override;
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  // Opens a regular file for reading; raises 53 for a missing file, 76 for a missing folder,
  // 75 for anything not a file; as open_stream_input when streams are taken.
  void open_input(const std::string& name, int channel) override;
  // As open_input, but a pipe or a FIFO is read too, as a stream (a FIFO waits for its writer),
  // and "-" is standard input; the name is taken as it is. A directory raises 75 with EISDIR.
  void open_stream_input(const std::string& name, int channel);
  void read_lines(int channel, ReadText& text, std::span<std::string_view> lines, int& stored) override;
  // Creates or empties a file, or opens a device path, starts a print command or opens a print
  // queue, for output. Raises 70 for the saved form, by any name or link, and for a file that
  // was read on a channel, without opening it for writing; never creates a file through a link
  // it has not checked, nor a node in the device folder.
  void open_output(const std::string& name, int channel) override;
  // Writes the bytes as they are.
  void write_bytes(int channel, std::string_view bytes) override;
  void write_line_end(int channel) override;
  // Closes a channel: a file is synced to disk, a serial line drained, a print command
  // waited for, a print queue's job sent and watched until printed; every failure of these is
  // raised. A queue's job that failed stays on the channel, open, for the next close to wait
  // on. No effect on a channel that is not open.
  void close(int channel) override;
  bool is_open(int channel) override;
  // Closes a channel without completing it: a print queue's job is cancelled, a print
  // command ended. Raises nothing.
  void cancel(int channel) override;
  void close_all() noexcept override;

 private:
  // What is open on a channel: nothing, an input or an output.
  using Channel = std::variant<std::monostate, InputChannel, OutputChannel>;
  // The channel's input or output; raises 52 for a channel that has none.
  InputChannel& input_channel(int channel);
  OutputChannel& output_channel(int channel);
  double device_timeout() const;
  // The files read on the channels, each the one opened there last.
  std::vector<FileId> files_read() const;

  std::function<std::string(const std::string&)> environment_;
  LetterCase names_;
  InputKinds inputs_;
  QueueOpener queues_;
  std::array<Channel, channel_count + 1> channels_{};
  // What each channel read last, known by what it is from the moment it was opened: the saved
  // form is this file, whatever names lead to it later.
  std::array<std::optional<FileId>, channel_count + 1> read_files_{};
  InputRoom input_room_;
};

#endif
