#include "devices/file_channels.h"

#include <unistd.h>
#include <utility>

#include "platform/device_wait.h"
#include "platform/failure.h"

namespace {

void check_number(int channel) {
  if (channel < 1 || channel > channel_count) throw Failure{failure_code::bad_file_number};
}

}  // namespace

FileChannels::FileChannels(std::function<std::string(const std::string&)> environment, LetterCase names,
                           InputKinds inputs, QueueOpener queues)
    : environment_(std::move(environment)), names_(names), inputs_(inputs), queues_(std::move(queues)) {}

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

OutputChannel& FileChannels::output_channel(int channel) {
  check_number(channel);
  OutputChannel* output = std::get_if<OutputChannel>(&channels_[channel]);
  if (!output) throw Failure{failure_code::bad_file_number};
  return *output;
}

double FileChannels::device_timeout() const {
  // A bad setting was refused at start-up; a program that did not check it waits as long as usual.
  return device_timeout_seconds(environment_(device_timeout_variable)).value_or(default_device_timeout);
}

void FileChannels::open_input(const std::string& name, int channel) {
  if (inputs_ == InputKinds::streams) return open_stream_input(name, channel);
  check_number(channel);
  if (is_open(channel)) throw Failure{failure_code::illegal_function_call};
  FileId read{};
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
  OutputTarget target = resolve_output_target(name, environment_);
  if (names_ == LetterCase::exact) target.names = LetterCase::exact;
  channels_[channel] = open_output_channel(target, device_timeout(), environment_, queues_, files_read());
}

void FileChannels::write_bytes(int channel, std::string_view bytes) {
  begin_device_work();
  write_output(output_channel(channel), bytes);
}

void FileChannels::write_line_end(int channel) {
  begin_device_work();
  write_output(output_channel(channel), "\r\n");
}

void FileChannels::close(int channel) {
  begin_device_work();
  check_number(channel);
  Channel& open = channels_[channel];
  if (InputChannel* input = std::get_if<InputChannel>(&open)) {
    InputChannel closing = std::move(*input);
    open = std::monostate{};
    close_input(closing, input_room_);
    return;
  }
  OutputChannel* output = std::get_if<OutputChannel>(&open);
  if (!output) return;
  if (output->kind == OutputTarget::Kind::queue) {
    // A failure leaves the job on the channel; so does the end of the program, whose way out
    // cancels it.
    finish_output(*output);
    open = std::monostate{};
    return;
  }
  // Any other output is closed, whatever its completion raises.
  OutputChannel closing = std::move(*output);
  open = std::monostate{};
  finish_output(closing);
}

bool FileChannels::is_open(int channel) {
  check_number(channel);
  return !std::holds_alternative<std::monostate>(channels_[channel]);
}

void FileChannels::cancel(int channel) {
  check_number(channel);
  Channel& open = channels_[channel];
  if (InputChannel* input = std::get_if<InputChannel>(&open)) ::close(input->fd);
  if (OutputChannel* output = std::get_if<OutputChannel>(&open)) cancel_output(*output);
  open = std::monostate{};
}

void FileChannels::close_all() noexcept {
  for (int i = 1; i <= channel_count; ++i) cancel(i);
}
