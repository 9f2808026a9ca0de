#include "review/write_messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "screens/run_state.h"
#include "tests/support/fake_print_queue.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/temp_dir.h"
#include "tests/support/without_privileges.h"

namespace {

const RecordedTone error_tone{196, 6};

std::string listing(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "LINE " + std::to_string(i) + "\r\n";
  return out;
}

// Whether output channel 1 has been closed: writing to it is a bad file number.
bool channel_closed(Platform& io) {
  try {
    io.channels.write_bytes(1, "x");
  } catch (const Failure& f) {
    return f.code == 52;
  }
  return false;
}

bool any_snapshot_holds(const ScriptedPlatform& io, const std::string& text) {
  for (const std::string& s : io.snapshots)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

struct Output {
  TempDir dir;
  ScriptedPlatform io;
  RunState state;
  Output() {
    io.record_snapshots = true;
    for (int i = 1; i <= 40; ++i) append_message_line(state.messages, "LINE " + std::to_string(i));
    state.destination_label = "LPT1";
  }
  // A printer device: BXQ_PRN leads PRN to a device node.
  void use_printer() { io.environment["BXQ_PRN"] = "/dev/null"; }
};

}  // namespace

TEST(WriteMessages, CopiesFortyLinesEachEndedByCrLf) {
  Output out;
  out.state.copying_to_file = true;
  out.state.destination_label = "OUT.TXT";
  write_messages(out.state, out.io, 40, "OUT.TXT");
  EXPECT_EQ(out.dir.read("OUT.TXT"), listing(1, 40));
  EXPECT_EQ(out.state.stage, Stage::none);
  EXPECT_EQ(out.state.print_control, PrintControl::resume);
  EXPECT_EQ(cells(out.io.screen, 18, 25, 45), std::string(45, ' '));
  EXPECT_TRUE(out.io.tones.empty());
  EXPECT_TRUE(channel_closed(out.io));
}

TEST(WriteMessages, ShowsTheStatusLineWhileWriting) {
  TempDir dir;
  ScriptedPlatform io;
  RunState state;
  // Reads the screen at every write of a line's text.
  std::vector<std::string> status;
  std::vector<Stage> stages;
  io.before_write = [&](int, std::string_view, bool line_end) {
    if (line_end) return;
    status.push_back(cells(io.screen, 18, 25, 32) + row_foregrounds(io.screen, 18).substr(24, 32));
    stages.push_back(state.stage);
  };
  for (int i = 1; i <= 3; ++i) append_message_line(state.messages, "LINE " + std::to_string(i));
  write_messages(state, io, 2, "OUT.TXT");
  ASSERT_EQ(status.size(), 2u);
  for (const std::string& s : status) EXPECT_EQ(s, "WAITING TO PRINT/COPY TO OUT.TXT" + std::string(32, 'n'));
  EXPECT_EQ(stages, (std::vector<Stage>{Stage::message_output, Stage::message_output}));
  EXPECT_EQ(dir.read("OUT.TXT"), listing(1, 2));  // line count 2: line 3 is not written
}

struct FailureCase {
  const char* name;
  bool printer;        // else a file, copied while the copy flag is set
  int fail_at_write;   // line i's text is write 2i - 1, its line end write 2i
  std::string keys;    // error screen, resume question, paper prompt
  std::string expected;
  bool paper_prompt;
  PrintControl print_control;
};

TEST(WriteMessages, ResumesRestartsOrAbandonsAfterAFailure) {
  const std::vector<FailureCase> cases = {
      {"printer, C rewrites line 12 and goes on", true, 23, " C", listing(1, 40), false, PrintControl::resume},
      {"printer, lower-case c", true, 23, " c", listing(1, 40), false, PrintControl::resume},
      {"printer, S prints an empty line and the whole list", true, 23, " S ", listing(1, 11) + "\r\n" + listing(1, 40),
       true, PrintControl::resume},
      {"printer, S then Esc at the paper prompt", true, 23, " S\x1b", listing(1, 11), true, PrintControl::abandon},
      {"printer, Esc at the resume question", true, 23, " \x1b", listing(1, 11), false, PrintControl::abandon},
      {"printer, other keys beep at the resume question", true, 23, " xC", listing(1, 40), false, PrintControl::resume},
      {"printer, failure on the first line", true, 1, " C", listing(1, 40), false, PrintControl::resume},
      {"printer, failure on the last line", true, 79, " C", listing(1, 40), false, PrintControl::resume},
      {"file, C rewrites line 12 and goes on", false, 23, " C", listing(1, 40), false, PrintControl::resume},
      {"file, S starts the copy afresh", false, 23, " s", listing(1, 40), false, PrintControl::resume},
      {"file, Esc at the resume question", false, 23, " \x1b", listing(1, 11), false, PrintControl::abandon},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Output out;
    std::string destination = "OUT.TXT";
    if (c.printer) {
      out.use_printer();
      destination = "PRN";
    } else {
      out.state.copying_to_file = true;
      out.state.destination_label = destination;
    }
    out.io.fail_at_write = c.fail_at_write;
    out.io.fail_code = 27;
    out.io.keys = c.keys;
    write_messages(out.state, out.io, 40, destination);
    EXPECT_TRUE(out.io.keys.empty());
    EXPECT_EQ(c.printer ? out.io.all_written[1] : out.dir.read(destination), c.expected);
    EXPECT_EQ(any_snapshot_holds(out.io, "ADJUST PAPER IN PRINTER, PRESS ANY KEY WHEN READY, <ESC> TO QUIT"),
              c.paper_prompt);
    EXPECT_TRUE(any_snapshot_holds(out.io, "DATA MAY BE CORRUPT"));
    EXPECT_TRUE(any_snapshot_holds(out.io, "ERROR CODE IS  27 :            OUT OF PAPER"));
    EXPECT_TRUE(any_snapshot_holds(out.io, "DEVICE/FILE " + out.state.destination_label + " IS NOT READY."));
    EXPECT_EQ(out.state.print_control, c.print_control);
    EXPECT_EQ(out.state.stage, Stage::none);
    EXPECT_TRUE(channel_closed(out.io));
  }
}

TEST(WriteMessages, AFailedOpenIsTriedAgainOnResume) {
  // The user mends the fault while the error screen is up: the missing folder appears.
  class Mending : public ScriptedPlatform {
   public:
    std::string wait_key() override {
      std::filesystem::create_directory("MSGS");
      return ScriptedPlatform::wait_key();
    }
  };
  TempDir dir;
  Mending io;
  RunState state;
  for (int i = 1; i <= 40; ++i) append_message_line(state.messages, "LINE " + std::to_string(i));
  io.keys = " C";
  write_messages(state, io, 40, "MSGS\\OUT.TXT");
  EXPECT_TRUE(io.keys.empty());
  EXPECT_EQ(dir.read("MSGS/OUT.TXT"), listing(1, 40));
  EXPECT_EQ(io.tones, std::vector<RecordedTone>{error_tone});
}

TEST(WriteMessages, AnOpenThatStillFailsIsReportedAgainUntilAbandoned) {
  const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
      {"missing folder", "NOPE\\OUT.TXT", "ERROR CODE IS  76 :     PATH NOT FOUND"},
      {"empty name", "", "ERROR CODE IS  64 :         BAD FILE NAME"},
  };
  for (const auto& [name, destination, error_line] : cases) {
    SCOPED_TRACE(name);
    Output out;
    out.state.copying_to_file = true;
    out.io.keys = " C S \x1b";
    write_messages(out.state, out.io, 40, destination);
    EXPECT_TRUE(out.io.keys.empty());
    EXPECT_EQ(out.io.tones, std::vector<RecordedTone>(3, error_tone));  // three error screens
    EXPECT_TRUE(any_snapshot_holds(out.io, error_line));
    EXPECT_FALSE(any_snapshot_holds(out.io, "ADJUST PAPER"));
    EXPECT_EQ(out.state.print_control, PrintControl::abandon);
    EXPECT_EQ(out.state.stage, Stage::none);
    EXPECT_TRUE(std::filesystem::is_empty(out.dir.path()));
  }
}

TEST(WriteMessages, AFullDiskIsReportedAtEveryLineUntilAbandoned) {
  Output out;
  out.state.copying_to_file = true;
  out.state.destination_label = "/dev/full";
  out.io.keys = " C C \x1b";
  write_messages(out.state, out.io, 40, "/dev/full");
  EXPECT_TRUE(out.io.keys.empty());
  EXPECT_EQ(out.io.tones, std::vector<RecordedTone>(3, error_tone));
  EXPECT_TRUE(any_snapshot_holds(out.io, "ERROR CODE IS  61 :         DISK FULL"));
  EXPECT_EQ(out.state.stage, Stage::none);
}

TEST(WriteMessages, AReadOnlyFileIsRefused) {
  Output out;
  out.dir.write("LOCKED.TXT", "kept\r\n");
  std::filesystem::permissions(out.dir.path() + "/LOCKED.TXT", std::filesystem::perms::owner_read);
  out.state.copying_to_file = true;
  out.io.keys = " \x1b";
  // Without the capabilities that let root write any file, so that the bits count for root too.
  int refused = run_without_privileges([&] {
    write_messages(out.state, out.io, 40, "LOCKED.TXT");
    return any_snapshot_holds(out.io, "ERROR CODE IS  70 :  PERMISSION DENIED, WRITE PROTECTED") ? 0 : 1;
  });
  ASSERT_NE(refused, without_privileges_failed) << "cannot drop the capabilities";
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(out.dir.read("LOCKED.TXT"), "kept\r\n");
}

TEST(WriteMessages, EscOnTheErrorScreenEndsTheProgram) {
  Output out;
  out.use_printer();
  out.io.fail_at_write = 5;
  out.io.fail_code = 25;
  out.io.keys = "\x1b";
  EXPECT_THROW(write_messages(out.state, out.io, 40, "PRN"), ProgramEnd);
}

TEST(WriteMessages, AFailureAtTheCloseIsReportedAndResumingWritesAfresh) {
  // A print command that fails at its first end: the output is only complete the second time.
  const std::string command = "|sh -c 'cat >> paper; [ -e failed ] || { touch failed; exit 3; }'";
  const std::vector<std::tuple<const char*, std::string, std::string, std::size_t>> cases = {
      {"C writes the whole list again", " C", listing(1, 40) + listing(1, 40), 1},
      {"Esc leaves it as it is", " \x1b", listing(1, 40), 1},
  };
  for (const auto& [name, keys, paper, screens] : cases) {
    SCOPED_TRACE(name);
    Output out;
    out.io.environment["BXQ_PRN"] = command;
    out.io.keys = keys;
    write_messages(out.state, out.io, 40, "PRN");
    EXPECT_TRUE(out.io.keys.empty());
    EXPECT_TRUE(any_snapshot_holds(out.io, "ERROR CODE IS  25 :        DEVICE FAULT"));
    EXPECT_EQ(out.io.tones, std::vector<RecordedTone>(screens, error_tone));
    EXPECT_EQ(out.dir.read("paper"), paper);
    EXPECT_EQ(out.state.stage, Stage::none);
  }
}

TEST(WriteMessages, APrintJobThatFailsIsWaitedOnSentAgainOrGivenUp) {
  struct JobCase {
    const char* name;
    std::vector<int> failures;  // of the finishes, in turn
    std::string keys;           // error screen, resume question, paper prompt
    std::vector<std::string> states;  // of each job: printed, cancelled or neither
    int finishes;                     // of the first job
    bool paper_prompt;
    std::size_t cancelled_after_keys;  // of the first job: at the answer, before the paper prompt
  };
  const std::vector<JobCase> cases = {
      {"C waits on for the same job", {27}, " C", {"printed"}, 2, false, 0},
      {"C again after a second failure", {27, 24}, " C C", {"printed"}, 3, false, 0},
      {"S cancels it and sends the whole list again", {27}, " S ", {"cancelled", "printed"}, 1, true, 2},
      {"S, then Esc at the paper prompt, cancels it", {25}, " S\x1b", {"cancelled"}, 1, true, 2},
      {"Esc at the resume question cancels it", {27}, " \x1b", {"cancelled"}, 1, false, 2},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.name);
    Output out;
    FakePrintSystem queues;
    out.io.print_queues = queues.opener();
    out.io.environment["BXQ_PRN"] = "cups:office";
    out.state.destination_label = "PRN";
    queues.finish_failures.assign(c.failures.begin(), c.failures.end());
    std::vector<std::string> status_at_finish;
    queues.on_finish = [&] { status_at_finish.push_back(cells(out.io.screen, 18, 25, 28)); };
    queues.keys_read = [&] { return out.io.keys_read.size(); };
    out.io.keys = c.keys;
    write_messages(out.state, out.io, 40, "PRN");
    EXPECT_TRUE(out.io.keys.empty());
    ASSERT_EQ(queues.jobs.size(), c.states.size());
    for (std::size_t j = 0; j < queues.jobs.size(); ++j) {
      const FakePrintSystem::Job& job = queues.jobs[j];
      EXPECT_EQ(job.queue, "office");
      EXPECT_EQ(job.bytes, listing(1, 40)) << j;
      EXPECT_EQ(job.printed ? "printed" : job.cancelled ? "cancelled" : "", c.states[j]) << j;
    }
    EXPECT_EQ(queues.jobs[0].finishes, c.finishes);
    EXPECT_EQ(queues.jobs[0].cancelled_after_keys, c.cancelled_after_keys);
    // While the print system has the job, the status line says so.
    for (const std::string& status : status_at_finish) EXPECT_EQ(status, "WAITING TO PRINT/COPY TO PRN");
    EXPECT_EQ(any_snapshot_holds(out.io, "ADJUST PAPER IN PRINTER"), c.paper_prompt);
    EXPECT_TRUE(any_snapshot_holds(out.io, "DEVICE/FILE PRN IS NOT READY."));
    EXPECT_EQ(cells(out.io.screen, 18, 25, 45), std::string(45, ' '));
    EXPECT_EQ(out.state.stage, Stage::none);
    EXPECT_FALSE(out.io.channels.is_open(1));
  }
}

TEST(WriteMessages, AStartOverAfterAFailedWriteGivesUpNoPrintJob) {
  // Only a job whose close failed is cancelled at a start over: one whose write failed goes
  // on, with the line between the two attempts, and is printed before the next one is opened.
  Output out;
  FakePrintSystem queues;
  out.io.print_queues = queues.opener();
  out.io.environment["BXQ_PRN"] = "cups:office";
  out.io.fail_at_write = 23;
  out.io.fail_code = 27;
  out.io.keys = " S ";
  write_messages(out.state, out.io, 40, "PRN");
  EXPECT_TRUE(out.io.keys.empty());
  ASSERT_EQ(queues.jobs.size(), 2u);
  EXPECT_EQ(queues.jobs[0].bytes, listing(1, 11) + "\r\n");
  EXPECT_TRUE(queues.jobs[0].printed);
  EXPECT_EQ(queues.jobs[1].bytes, listing(1, 40));
  EXPECT_TRUE(queues.jobs[1].printed);
}

TEST(WriteMessages, AQueueThatCannotBeOpenedIsTriedAgainOnResume) {
  Output out;
  FakePrintSystem queues;
  out.io.print_queues = queues.opener();
  out.io.environment["BXQ_PRN"] = "cups:";
  queues.open_failure = 68;
  out.io.keys = " C";
  write_messages(out.state, out.io, 40, "PRN");
  EXPECT_TRUE(any_snapshot_holds(out.io, "ERROR CODE IS  68 :     DEVICE UNAVAILABLE"));
  ASSERT_EQ(queues.jobs.size(), 1u);
  EXPECT_EQ(queues.jobs[0].queue, "");
  EXPECT_TRUE(queues.jobs[0].printed);
}
