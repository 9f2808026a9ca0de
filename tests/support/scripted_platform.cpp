#include "tests/support/scripted_platform.h"

#include "platform/failure.h"
#include "tests/support/screen_text.h"

ScriptedPlatform::ScriptedPlatform()
    : files_([this](const std::string& name) { return get_environment(name); }, LetterCase::ignored,
             InputKinds::files,
             [this](const std::string& queue, double timeout, const std::function<std::string(const std::string&)>& env) {
               if (!print_queues) throw Failure{failure_code::device_unavailable};
               return print_queues(queue, timeout, env);
             }) {}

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

void ScriptedPlatform::open_input(const std::string& name, int channel) { files_.open_input(name, channel); }

void ScriptedPlatform::read_lines(int channel, ReadText& text, std::span<std::string_view> lines, int& stored) {
  files_.read_lines(channel, text, lines, stored);
}

void ScriptedPlatform::open_output(const std::string& name, int channel) {
  files_.open_output(name, channel);
  written[channel].clear();
  writes_[channel] = 0;
}

void ScriptedPlatform::count_write(int channel) {
  int n = ++writes_[channel];
  if (fail_code != 0 && channel == fail_channel && n == fail_at_write) {
    int code = fail_code;
    fail_code = 0;
    throw Failure{code};
  }
}

void ScriptedPlatform::write_bytes(int channel, std::string_view bytes) {
  count_write(channel);
  files_.write_bytes(channel, bytes);
  written[channel] += bytes;
}

void ScriptedPlatform::write_line_end(int channel) {
  count_write(channel);
  files_.write_line_end(channel);
  written[channel] += "\r\n";
}

void ScriptedPlatform::close(int channel) { files_.close(channel); }

bool ScriptedPlatform::is_open(int channel) { return files_.is_open(channel); }

void ScriptedPlatform::cancel(int channel) { files_.cancel(channel); }

void ScriptedPlatform::cancel_failed_job(int channel) { files_.cancel_failed_job(channel); }

std::string ScriptedPlatform::get_environment(const std::string& name) {
  auto it = environment.find(name);
  return it == environment.end() ? std::string() : it->second;
}

void ScriptedPlatform::run_shell() {
  if (shell_failure) throw Failure{*shell_failure};
  ++shells_run;
}

std::string ScriptedPlatform::today() { return date; }
