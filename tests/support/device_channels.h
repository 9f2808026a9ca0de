#ifndef TESTS_SUPPORT_DEVICE_CHANNELS_H
#define TESTS_SUPPORT_DEVICE_CHANNELS_H
// The channels as the program has them, over real files and devices named as the program
// names them, with the settings of a test and its scratch folder as the current directory.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "devices/output_devices.h"
#include "files/file_channels.h"
#include "tests/support/temp_dir.h"

struct DeviceChannels : ::testing::Test {
  TempDir dir;
  std::map<std::string, std::string> env;
  FileChannels files{LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>([this](const std::string& name) {
                       auto it = env.find(name);
                       return it == env.end() ? std::string() : it->second;
                     })};

  // Opens, writes and closes channel 1; the code of the first failure, 0 when all went through.
  int copy_to(const std::string& name, std::string_view bytes = "line\r\n");
  // Makes LPT1 a FIFO whose reader never reads; returns the reader's descriptor.
  int printer_that_never_reads();
};

// Runs `body` in a child process (for faults that need a changed process) and returns its result.
int in_child(const std::function<int()>& body);
// What a child returns when it could not make the fault it was to make.
constexpr int child_could_not_set_up = 200;

// Every byte value once, in order.
std::string all_bytes();

// The names in the current directory that differ from `name` at most in letter case.
std::set<std::string> spellings_of(const std::string& name);

#endif
