#ifndef PLATFORM_FILE_CHANNELS_H
#define PLATFORM_FILE_CHANNELS_H
// Numbered channels over real files, devices and print commands, shared by every platform.
// No write waits for ever: a device that takes no data for the device timeout fails, and a
// request to end the program (a signal) cuts any wait for a device short with ProgramEnd.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/device_command.h"
#include "platform/device_timeout.h"
#include "platform/numbered_channels.h"
#include "platform/os_error.h"
#include "platform/path_lookup.h"
#include "platform/queue_output.h"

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
  void cancel_failed_job(int channel) override;
  // Closes every channel without raising; for the way out of the program.
  void close_all() noexcept;

 private:
  struct Channel {
    int fd = -1;
    bool input = false;
    bool command = false;  // the standard input of a print command
    PrintCommand print;    // that command; its input is `fd`
    bool command_gone = false;  // it ended before taking every byte, and that was raised
    std::unique_ptr<QueueOutput> queue;  // the job of a print queue; no descriptor then
    bool job_failed = false;             // its close raised a failure of the job
    Access access = Access::create;
    bool regular = false;   // a regular file, synced at close
    bool terminal = false;  // a terminal line, drained at close
    double timeout = default_device_timeout;
    // The read-ahead of an input channel, never cleared before a read: for a regular file
    // sized from the file, so that a form comes in with one read; bounded, so that the data
    // past what a reader takes is never read whole.
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;   // what a read may fill
    std::size_t allocated = 0;  // the size of `buffer`, at least `capacity`
    std::size_t pos = 0;     // the next byte to take
    std::size_t filled = 0;  // the end of what was read
    std::size_t stop = 0;    // where the data ends in the buffer: an end-of-file mark, or `filled`
    bool marked = false;     // `stop` is an end-of-file mark: nothing after it is read
    off_t expected = -1;     // a regular file: the size it had at the open; -1 for a stream
    off_t taken = 0;         // the bytes read so far
    bool eof = false;
  };
  Channel& open_channel(int channel);
  Channel& input_channel(int channel);
  // `expected`: the size of a regular file, -1 for a stream.
  void take_input(int fd, int channel, off_t expected);
  bool fill(Channel& c);
  // Keeps a read-ahead no longer in use as the spare when it is larger than the spare and no
  // larger than one read of a file; any other is let go.
  void keep_spare(std::unique_ptr<char[]> buffer, std::size_t size);
  double device_timeout() const;
  // The files read on the channels, each the one opened there last.
  std::vector<FileId> files_read() const;
  [[noreturn]] void raise_write_failure(Channel& c, int err);

  std::function<std::string(const std::string&)> environment_;
  LetterCase names_;
  InputKinds inputs_;
  QueueOpener queues_;
  std::array<Channel, channel_count + 1> channels_{};
  // What each channel read last, known by what it is from the moment it was opened: the saved
  // form is this file, whatever names lead to it later.
  std::array<std::optional<FileId>, channel_count + 1> read_files_{};
  // The read-ahead of the input channel closed last, or the text of the lines read last, kept
  // for the next read-ahead, so that a batch of files allocates it once rather than for every
  // file.
  std::unique_ptr<char[]> spare_buffer_;
  std::size_t spare_size_ = 0;
  // Where the lines read_lines has found lie in the read-ahead, while a read may move it.
  std::vector<std::pair<std::size_t, std::size_t>> line_spans_;
};

#endif
