// The file channels over print queues: one job per opening, a failed job kept for the next
// close, and none left behind on any way out.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "devices/output_devices.h"
#include "files/file_channels.h"
#include "platform/failure.h"
#include "tests/support/failure_code_of.h"
#include "tests/support/fake_print_queue.h"

namespace {

struct QueueChannels : ::testing::Test {
  std::map<std::string, std::string> env{{"BXQ_LPT1", "cups:office"}};
  FakePrintSystem queues;
  std::function<std::string(const std::string&)> environment = [this](const std::string& name) {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
  };
  FileChannels files{LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>(environment, queues.opener())};
};

}  // namespace

TEST_F(QueueChannels, EachOpeningIsOneJobTakenWholeAtTheClose) {
  double timeout = 0;
  FileChannels timed(LetterCase::ignored, InputKinds::files,
                     std::make_unique<DeviceOutputs>(environment, [&](const std::string& queue, double seconds,
                                                                      const Environment& e) {
                       timeout = seconds;
                       return queues.opener()(queue, seconds, e);
                     }));
  env["BXQ_DEVICE_TIMEOUT"] = "2.5";
  for (int job = 0; job < 2; ++job) {
    timed.open_output("PRN", 1);  // PRN is LPT1
    timed.write_bytes(1, "LINE");
    timed.write_line_end(1);
    EXPECT_EQ(queues.jobs[job].finishes, 0);
    timed.close(1);
    EXPECT_FALSE(timed.is_open(1));
  }
  ASSERT_EQ(queues.jobs.size(), 2u);
  for (const FakePrintSystem::Job& job : queues.jobs) {
    EXPECT_EQ(job.queue, "office");
    EXPECT_EQ(job.bytes, "LINE\r\n");
    EXPECT_TRUE(job.printed);
  }
  EXPECT_EQ(timeout, 2.5);
}

TEST_F(QueueChannels, AFailedJobStaysOpenForTheNextCloseToWaitOn) {
  files.open_output("LPT1", 1);
  files.write_bytes(1, "X");
  queues.finish_failures = {27, 24};
  EXPECT_EQ(failure_code_of([&] { files.close(1); }), failure_code::out_of_paper);
  EXPECT_TRUE(files.is_open(1));
  EXPECT_EQ(failure_code_of([&] { files.open_output("LPT1", 1); }), failure_code::illegal_function_call);
  EXPECT_EQ(failure_code_of([&] { files.close(1); }), failure_code::device_timeout);
  files.close(1);
  ASSERT_EQ(queues.jobs.size(), 1u);
  EXPECT_EQ(queues.jobs[0].finishes, 3);
  EXPECT_TRUE(queues.jobs[0].printed);
  EXPECT_FALSE(files.is_open(1));
}

TEST_F(QueueChannels, NoJobIsLeftInTheQueueOnAnyWayOut) {
  struct Way {
    const char* what;
    std::function<void()> leave;
  } ways[] = {
      {"cancelled after a failure", [&] {
         queues.finish_failures = {25};
         EXPECT_EQ(failure_code_of([&] { files.close(1); }), failure_code::device_fault);
         files.cancel(1);
       }},
      {"the end of the program before the close", [&] { files.close_all(); }},
      {"the end of the program while the job is watched", [&] {
         queues.on_finish = [] { throw ProgramEnd{}; };
         EXPECT_THROW(files.close(1), ProgramEnd);
         queues.on_finish = nullptr;
         EXPECT_TRUE(files.is_open(1));
         files.close_all();
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    queues.jobs.clear();
    files.open_output("LPT1", 1);
    files.write_bytes(1, "X");
    way.leave();
    ASSERT_EQ(queues.jobs.size(), 1u);
    EXPECT_TRUE(queues.jobs[0].cancelled);
    EXPECT_FALSE(files.is_open(1));
  }
}

TEST_F(QueueChannels, WithoutAPrintSystemAQueueIsADeviceThatIsNotThere) {
  FileChannels bare(LetterCase::ignored, InputKinds::files, std::make_unique<DeviceOutputs>(environment));
  EXPECT_EQ(failure_code_of([&] { bare.open_output("LPT1", 1); }), failure_code::device_unavailable);
  EXPECT_FALSE(bare.is_open(1));
  queues.open_failure = failure_code::device_fault;
  EXPECT_EQ(failure_code_of([&] { files.open_output("LPT1", 1); }), failure_code::device_fault);
  EXPECT_FALSE(files.is_open(1));
}

TEST_F(QueueChannels, TheWordsOfARefusalAreKeptForTheProgramsLastWords) {
  queues.open_failure = failure_code::illegal_function_call;
  queues.open_failure_cause = "BXQ_PAGE_LEFT=0.6: must be at most 0.5 inches on letter paper";
  EXPECT_EQ(failure_code_of([&] { files.open_output("LPT1", 1); }), failure_code::illegal_function_call);
  queues.open_failure = failure_code::device_unavailable;  // no words: nothing to say at the end
  EXPECT_EQ(failure_code_of([&] { files.open_output("LPT1", 1); }), failure_code::device_unavailable);
  EXPECT_EQ(files.take_notices(), std::vector<std::string>{"a print job was not sent (error code 5): "
                                                           "BXQ_PAGE_LEFT=0.6: must be at most 0.5 inches on letter paper"});
  EXPECT_TRUE(files.take_notices().empty());
}
