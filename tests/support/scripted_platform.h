#ifndef TESTS_SUPPORT_SCRIPTED_PLATFORM_H
#define TESTS_SUPPORT_SCRIPTED_PLATFORM_H
// The platform for tests: keys from a script, the screen model to read back, tones and
// shells recorded, environment and clock set by the test. Files are real files, on channels
// that record what each output received and can be told to fail a write.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/queue_output.h"
#include "files/file_channels.h"
#include "platform/platform.h"

// Raised when the program asks for a key after the script has run out, so no test hangs.
struct ScriptSpent {};

struct RecordedTone {
  int frequency;
  int ticks;
  bool operator==(const RecordedTone&) const = default;
};

class ScriptedPlatform;

// The file channels of the scripted platform, which keep its records of the outputs.
class ScriptedChannels final : public FileChannels {
 public:
  explicit ScriptedChannels(ScriptedPlatform& io);
  void open_output(const std::string& name, int channel) override;
  void write_bytes(int channel, std::string_view bytes) override { write(channel, bytes, false); }
  void write_line_end(int channel) override { write(channel, "\r\n", true); }

 private:
  // Counts the write, fails it where the test says so, then writes and records it.
  void write(int channel, std::string_view bytes, bool line_end);
  ScriptedPlatform& io_;
  std::map<int, int> writes_;
};

class ScriptedPlatform : public Platform {
 public:
  ScriptedPlatform();

  // Keys still to come; extended keys are written as a NUL and the scan code ("\0H"s).
  std::string keys;
  // Every key read so far, in order.
  std::string keys_read;
  // The screen as text at every key read or poll that found a key.
  std::vector<std::string> snapshots;
  bool record_snapshots = false;
  // The screen as text at every show_screen, in order.
  std::vector<std::string> screens_shown;
  std::vector<RecordedTone> tones;
  // Clock ticks waited without a tone.
  int ticks_waited = 0;
  std::map<std::string, std::string> environment;
  std::string date = "03-05-1992";
  int shells_run = 0;
  // When set, starting the shell raises this code.
  std::optional<int> shell_failure;
  // When set, the write to channel `fail_channel` numbered `fail_at_write` (counted from 1
  // since the channel was opened) raises `fail_code` once.
  int fail_channel = 1;
  int fail_at_write = 0;
  int fail_code = 0;
  // The names given to every open for output, in order, those that failed too.
  std::vector<std::string> opened;
  // Bytes written per channel since it was last opened, and in all, as paper in a printer
  // keeps them.
  std::map<int, std::string> written;
  std::map<int, std::string> all_written;
  // Called before each write is tried, with the channel and its bytes (a line end as CR LF,
  // `line_end` set): what a test looks at while the device works.
  std::function<void(int channel, std::string_view bytes, bool line_end)> before_write;
  // Opens the print queues of a test; unset, no print system is there (68).
  QueueOpener print_queues;

  void show_screen() override;
  std::string wait_key() override;
  std::string poll_key() override;
  void tone(int frequency, int ticks) override;
  void standard_beep() override;
  void wait_ticks(int ticks) override;
  std::string get_environment(const std::string& name) override;
  void run_shell() override;
  std::string today() override;

  // The tone that the standard beep records.
  static constexpr RecordedTone standard_beep_tone{800, 0};

 private:
  ScriptedChannels files_;
};

#endif
