#include "tests/support/scripted_platform.h"

#include <memory>

#include "devices/output_devices.h"
#include "platform/failure.h"
#include "tests/support/screen_text.h"

ScriptedChannels::ScriptedChannels(ScriptedPlatform& io)
    : FileChannels(LetterCase::ignored, InputKinds::files,
                   std::make_unique<DeviceOutputs>(
                       [&io](const std::string& name) { return io.get_environment(name); },
                       [&io](const std::string& queue, double timeout, const Environment& env) {
                         if (!io.print_queues) throw Failure{failure_code::device_unavailable};
                         return io.print_queues(queue, timeout, env);
                       })),
      io_(io) {}

void ScriptedChannels::open_output(const std::string& name, int channel) {
  io_.opened.push_back(name);
  FileChannels::open_output(name, channel);
  io_.written[channel].clear();
  writes_[channel] = 0;
}

void ScriptedChannels::write(int channel, std::string_view bytes, bool line_end) {
  if (io_.before_write) io_.before_write(channel, bytes, line_end);
  int n = ++writes_[channel];
  if (io_.fail_code != 0 && channel == io_.fail_channel && n == io_.fail_at_write) {
    int code = io_.fail_code;
    io_.fail_code = 0;
    throw Failure{code};
  }
  if (line_end)
    FileChannels::write_line_end(channel);
  else
    FileChannels::write_bytes(channel, bytes);
  io_.written[channel] += bytes;
  io_.all_written[channel] += bytes;
}

// The channels are handed to the platform before they are made: the platform keeps a
// reference alone, which nothing uses until the constructor has run.
ScriptedPlatform::ScriptedPlatform() : Platform(files_), files_(*this) {}

void ScriptedPlatform::show_screen() { screens_shown.push_back(to_text(screen)); }

std::string ScriptedPlatform::wait_key() {
  if (keys.empty()) throw ScriptSpent{};
  std::string key(1, keys.front());
  keys.erase(0, 1);
  keys_read += key;
  if (record_snapshots) snapshots.push_back(to_text(screen));
  return key;
}

std::string ScriptedPlatform::poll_key() {
  if (keys.empty()) throw ScriptSpent{};
  std::size_t n = keys.front() == '\0' && keys.size() > 1 ? 2 : 1;
  std::string key = keys.substr(0, n);
  keys.erase(0, n);
  keys_read += key;
  if (record_snapshots) snapshots.push_back(to_text(screen));
  return key;
}

void ScriptedPlatform::tone(int frequency, int ticks) { tones.push_back({frequency, ticks}); }

void ScriptedPlatform::standard_beep() { tones.push_back(standard_beep_tone); }

void ScriptedPlatform::wait_ticks(int ticks) { ticks_waited += ticks; }

std::string ScriptedPlatform::get_environment(const std::string& name) {
  auto it = environment.find(name);
  return it == environment.end() ? std::string() : it->second;
}

void ScriptedPlatform::run_shell() {
  if (shell_failure) throw Failure{*shell_failure};
  ++shells_run;
}

std::string ScriptedPlatform::today() { return date; }
