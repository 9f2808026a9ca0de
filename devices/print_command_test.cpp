// A print command through the channels: every byte given and waited for, its end before
// it took them a device fault, and nothing of it left running on any way out.

#include "devices/print_command.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/start_signals.h"
#include "platform/termination.h"
#include "tests/support/device_channels.h"
#include "tests/support/failure_code_of.h"

namespace {

using Channels = DeviceChannels;

}  // namespace

TEST_F(Channels, PrintCommandThatDoesNotEndIsEndedAtClose) {
  env["BXQ_LPT1"] = "|sleep 100";
  env["BXQ_DEVICE_TIMEOUT"] = "0.2";
  files.open_output("LPT1", 1);
  files.write_bytes(1, "x");
  EXPECT_EQ(failure_code_of([&] { files.close(1); }), failure_code::device_timeout);
  EXPECT_EQ(failure_code_of([&] { files.close(1); }), 0);  // nothing left to close
}

TEST_F(Channels, PrintCommandGetsEveryByteAndIsWaitedFor) {
  // The command is slow to finish: the copy is complete only because close waits for it.
  env["BXQ_PRN"] = "|cat > part; sleep 0.2; mv part printed";
  EXPECT_EQ(copy_to("PRN", all_bytes()), 0);
  EXPECT_EQ(dir.read("printed"), all_bytes());
}

TEST_F(Channels, PrintCommandThatEndsBeforeTakingEveryByteIsADeviceFault) {
  // A timeout longer than any command here: 24 instead of 25 would mean its end went unseen.
  env["BXQ_DEVICE_TIMEOUT"] = "300";
  const std::string small = "LINE 1\r\nLINE 2\r\n";
  std::string lines;  // far more than a pipe holds
  while (lines.size() < (1 << 20)) lines += small;
  const std::string& large = lines;
  for (const char* command : {"|sleep 0.5", "|read -r x; exit 0", "|dd bs=1 count=1 of=/dev/null 2>&1"}) {
    env["BXQ_LPT1"] = command;
    for (const std::string* job : {&small, &large})
      EXPECT_EQ(copy_to("LPT1", *job), failure_code::device_fault) << command << ", " << job->size() << " bytes";
  }
  // One that takes every byte is a print, even when it ends before its input is closed.
  env["BXQ_LPT1"] = "|head -c 16 >/dev/null";
  EXPECT_EQ(copy_to("LPT1", small), 0);
}

// Members of a process group that have not ended (a zombie has).
int live_in_group(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0, pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z') ++live;
  }
  return live;
}

TEST_F(Channels, NoPrintCommandOutlivesTheWayOut) {
  struct Way {
    const char* what;
    std::function<void()> leave;
  } ways[] = {
      {"the end of the program", [&] { files.close_all(); }},
      {"a signal while the close waits", [&] {
         request_termination(SIGTERM);
         EXPECT_THROW(files.close(1), ProgramEnd);
         request_termination(0);
       }},
      {"the device timeout", [&] { EXPECT_EQ(failure_code_of([&] { files.close(1); }), failure_code::device_timeout); }},
  };
  env["BXQ_DEVICE_TIMEOUT"] = "0.2";
  // The shell and what it started run in a group of their own, numbered as the shell.
  env["BXQ_LPT1"] = "|echo $$ > group; sleep 100 & sleep 100";
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    unlink("group");
    files.open_output("LPT1", 1);
    files.write_bytes(1, "x");
    for (int i = 0; i < 500 && dir.read("group").empty(); ++i) usleep(10'000);
    pid_t group = std::atoi(dir.read("group").c_str());
    ASSERT_GT(group, 0);
    // The shell may not have started its two sleeps yet on a busy machine.
    for (int i = 0; i < 500 && live_in_group(group) < 3; ++i) usleep(10'000);
    EXPECT_EQ(live_in_group(group), 3);
    way.leave();
    EXPECT_EQ(live_in_group(group), 0);
  }
}

TEST_F(Channels, WhatAPrintCommandLeavesRunningEndsWithItsJob) {
  struct Case {
    const char* command;
    int code;  // the job's outcome, decided by the shell alone
  } cases[] = {
      {"|echo $$ > group; cat >/dev/null; sleep 100 &", 0},
      {"|echo $$ > group; cat >/dev/null; sleep 100 & exit 3", failure_code::device_fault},
      {"|echo $$ > group; sleep 100 & exit 0", failure_code::device_fault},
      // One that does not go at SIGTERM is killed a second later.
      {"|echo $$ > group; cat >/dev/null; (trap '' TERM; sleep 100) &", 0},
  };
  env["BXQ_DEVICE_TIMEOUT"] = "300";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    unlink("group");
    env["BXQ_LPT1"] = c.command;
    EXPECT_EQ(copy_to("LPT1", std::string(1 << 17, 'x')), c.code);
    pid_t group = std::atoi(dir.read("group").c_str());
    ASSERT_GT(group, 0);
    EXPECT_EQ(live_in_group(group), 0);
  }
}

TEST_F(Channels, PrintCommandKeepsWhatTheProgramWasStartedWithIgnored) {
  int result = in_child([&] {
    ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    take_start_signal_dispositions();
    env["BXQ_LPT1"] = "|grep SigIgn /proc/$$/status > ignored; cat >/dev/null";
    if (copy_to("LPT1") != 0) return child_could_not_set_up;
    unsigned long mask = std::strtoul(dir.read("ignored").substr(7).c_str(), nullptr, 16);
    auto bit = [](int signo) { return 1UL << (signo - 1); };
    // SIGHUP stays ignored; what this program ignores for itself (SIGPIPE, SIGXFSZ) does not.
    // The C library's own real-time signals, above 31, are its business.
    return (mask & (bit(32) - 1)) == bit(SIGHUP) ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}
