#ifndef FILES_FILE_CHANNELS_H
#define FILES_FILE_CHANNELS_H
// Numbered channels over real files and the outputs that names lead to, which every platform
// holds: the inputs read in input_channel.h, each output an output device of its kind.
// The hook of the device waits is told before each open for output, write and close.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/input_channel.h"
#include "files/output_device.h"
#include "files/path_lookup.h"
#include "platform/numbered_channels.h"

constexpr int channel_count = 16;

// What open_input takes: regular files alone, or streams too (pipes, FIFOs, "-").
enum class InputKinds { files, streams };

class FileChannels : public NumberedChannels {
 public:
  // `names`: how the names given to open_input and the file names given to open_output are
  // matched: as DOS matches them for the names a user types in the program, exactly for paths.
  // `inputs`: whether open_input opens regular files alone or streams as open_stream_input does.
  // `outputs` opens what open_output names; without them there is no output (68).
  explicit FileChannels(LetterCase names = LetterCase::ignored, InputKinds inputs = InputKinds::files,
                        std::unique_ptr<OutputDevices> outputs = nullptr);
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
  // Opens the output a name leads to. Raises 70 for the saved form, by any name or link, and
  // for a file that was read on a channel, without opening it for writing.
  void open_output(const std::string& name, int channel) override;
  // Writes the bytes as they are.
  void write_bytes(int channel, std::string_view bytes) override;
  void write_line_end(int channel) override;
  // Closes a channel: an input is let go, an output finished; every failure of the finish is
  // raised. An output left unfinished (a print job the print system has) stays on the channel,
  // open, for the next close to wait on. No effect on a channel that is not open.
  void close(int channel) override;
  bool is_open(int channel) override;
  // Closes a channel without completing it: a print queue's job is cancelled, a print
  // command ended. Raises nothing.
  void cancel(int channel) override;
  void close_all() noexcept override;
  // What the outputs opened so far leave to be said once the program's screen is gone, a line
  // each without the program's name; and forgets it.
  std::vector<std::string> take_notices();

 private:
  // What is open on a channel: nothing, an input or an output.
  using Channel = std::variant<std::monostate, InputChannel, std::unique_ptr<OutputDevice>>;
  // The channel's input or output; raises 52 for a channel that has none.
  InputChannel& input_channel(int channel);
  OutputDevice& output_channel(int channel);
  // The files read on the channels, each the one opened there last.
  std::vector<FileId> files_read() const;

  LetterCase names_;
  InputKinds inputs_;
  std::unique_ptr<OutputDevices> outputs_;
  std::array<Channel, channel_count + 1> channels_{};
  // What each channel read last, known by what it is from the moment it was opened: the saved
  // form is this file, whatever names lead to it later.
  std::array<std::optional<FileId>, channel_count + 1> read_files_{};
  InputRoom input_room_;
};

#endif
