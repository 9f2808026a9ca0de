/*
 * Keeps a table of numbered channels, each slot empty, holding an input or owning an output, and
 * turns calls on a number into calls on what its slot holds. An open fills an empty slot, reads
 * and writes need the matching kind in it, and close or cancel empties it again. The identities of
 * files read outlast the close of their channel, because each later open for output is handed
 * them. The inputs share one read-ahead room, passed from a closed input to the next reads.
 */
#include "files/file_channels.h"

#include <unistd.h>
#include <utility>

#include "platform/device_wait.h"
#include "platform/failure.h"

namespace {

// Must come before any indexing by channel: 1 to 16 pass, 0 and 17 raise. The arrays have 17
// entries, so a number is its own index and entry 0 stays unused.
void check_number(int channel) {
  if (channel < 1 || channel > channel_count) throw Failure{failure_code::bad_file_number};
}

}  // namespace

FileChannels::FileChannels(LetterCase names, InputKinds inputs, std::unique_ptr<OutputDevices> outputs)
    : names_(names), inputs_(inputs), outputs_(std::move(outputs)) {}

FileChannels::~FileChannels() { close_all(); }

std::vector<FileId> FileChannels::files_read() const {
  std::vector<FileId> read;
  for (const std::optional<FileId>& file : read_files_)
    if (file) read.push_back(*file);
  return read;
}

InputChannel& FileChannels::input_channel(int channel) {
  check_number(channel);
  InputChannel* input = std::get_if<InputChannel>(&channels_[channel]);
  if (!input) throw Failure{failure_code::bad_file_number};
  return *input;
}

OutputDevice& FileChannels::output_channel(int channel) {
  check_number(channel);
  auto* output = std::get_if<std::unique_ptr<OutputDevice>>(&channels_[channel]);
  if (!output) throw Failure{failure_code::bad_file_number};
  return **output;
}

void FileChannels::open_input(const std::string& name, int channel) {
  if (inputs_ == InputKinds::streams) return open_stream_input(name, channel);
  check_number(channel);
  if (is_open(channel)) throw Failure{failure_code::illegal_function_call};
  FileId read{};
  // If the open raises, neither assignment happens: the channel stays empty and its earlier file
  // identity is kept.
  channels_[channel] = open_input_file(name, names_, read);
  read_files_[channel] = read;
}

void FileChannels::open_stream_input(const std::string& name, int channel) {
  check_number(channel);
  if (is_open(channel)) throw Failure{failure_code::illegal_function_call};
  std::optional<FileId> read;
  channels_[channel] = open_input_stream(name, read);
  if (read) read_files_[channel] = *read;
}

void FileChannels::read_lines(int channel, ReadText& text, std::span<std::string_view> lines, int& stored) {
  read_input_lines(input_channel(channel), input_room_, text, lines, stored);
}

void FileChannels::open_output(const std::string& name, int channel) {
  begin_device_work();
  check_number(channel);
  if (is_open(channel)) throw Failure{failure_code::illegal_function_call};
  if (!outputs_) throw Failure{failure_code::device_unavailable};
  // The slot is filled only once the open has succeeded, so a refused output leaves the channel
  // free.
  channels_[channel] = outputs_->open(name, names_, files_read());
}

void FileChannels::write_bytes(int channel, std::string_view bytes) {
  begin_device_work();
  output_channel(channel).write(bytes);
}

void FileChannels::write_line_end(int channel) {
  begin_device_work();
  output_channel(channel).write("\r\n");
}

void FileChannels::close(int channel) {
  begin_device_work();
  check_number(channel);
  Channel& open = channels_[channel];
  if (InputChannel* input = std::get_if<InputChannel>(&open)) {
    // Moved out and the slot emptied first, so the channel is free even if letting the input go
    // raises.
    InputChannel closing = std::move(*input);
    open = std::monostate{};
    close_input(closing, input_room_);
    return;
  }
  auto* output = std::get_if<std::unique_ptr<OutputDevice>>(&open);
  if (!output) return;
  // However the finish ends, the channel is emptied, unless the output was left unfinished.
  struct ClosedUnlessUnfinished {
    Channel& channel;
    const OutputDevice& output;
    ~ClosedUnlessUnfinished() {
      // Runs on a return and on a raise alike. The output is asked before the slot is emptied,
      // since emptying destroys it.
      if (!output.unfinished()) channel = std::monostate{};
    }
  } closing{open, **output};
  (*output)->finish();
}

bool FileChannels::is_open(int channel) {
  check_number(channel);
  return !std::holds_alternative<std::monostate>(channels_[channel]);
}

void FileChannels::cancel(int channel) {
  check_number(channel);
  Channel& open = channels_[channel];
  // The descriptor is closed directly, without handing the read-ahead back as close does.
  if (InputChannel* input = std::get_if<InputChannel>(&open)) ::close(input->fd);
  if (auto* output = std::get_if<std::unique_ptr<OutputDevice>>(&open)) (*output)->cancel();
  open = std::monostate{};
}

std::vector<std::string> FileChannels::take_notices() {
  if (!outputs_) return {};
  return outputs_->take_notices();
}

void FileChannels::close_all() noexcept {
  // Every number here is in range, so the check in cancel cannot raise; an exception leaving this
  // function would end the program.
  for (int i = 1; i <= channel_count; ++i) cancel(i);
}
