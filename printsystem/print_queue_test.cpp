// A print queue on a print system of the test's own, spoken to over IPP as the real one is,
// whose answers while the job is watched come slow: the header first, the rest later, as a
// daemon busy between the two (saving its state as a printer's changes) sends them.

#include "printsystem/print_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "tests/support/failure_code_of.h"
#include "tests/support/fake_ipp_server.h"
#include "tests/support/temp_dir.h"

TEST(PrintQueue, AnAnswerSlowBehindItsHeaderIsAskedForAgainWithinTheDeviceTimeout) {
  struct Case {
    const char* name;
    int slow;  // answers
    int code;  // of the finish; 0: printed
  };
  // 400 ms is many times the step in which a call to the print system reads the keys, and
  // far within the device timeout. A print system whose every answer comes so does not
  // answer within the device timeout.
  const Case cases[] = {
      {"a print system busy for a moment", 1, 0},
      {"one slow all along", FakeIppServer::every, failure_code::device_timeout},
  };
  constexpr double timeout = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FakeIppServer server(dir.path(), c.slow, 400);
    std::unique_ptr<QueueOutput> job = open_print_queue("office", timeout, [](const std::string&) { return ""; });
    job->write("X\r\n");
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(failure_code_of([&] { job->finish(); }), c.code);
    std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(server.documents(), 1);
    EXPECT_GE(server.slow_answers(), 1);
    if (c.code == failure_code::device_timeout) {
      EXPECT_GE(waited.count(), timeout);
    }
  }
}
