#ifndef TESTS_SUPPORT_FAKE_PRINT_QUEUE_H
#define TESTS_SUPPORT_FAKE_PRINT_QUEUE_H
// A print system for tests: each opening of a queue is a job whose bytes are kept, whose
// finishing can be told to fail with codes in turn, and whose printing or cancelling is noted.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "devices/queue_output.h"

struct FakePrintSystem {
  struct Job {
    std::string queue;
    std::string bytes;
    int finishes = 0;
    bool printed = false;
    bool cancelled = false;
    bool ended = false;  // ended by the print system itself
    std::size_t cancelled_after_keys = 0;  // how many keys the program had read by then
  };
  std::vector<Job> jobs;
  // The codes that the finishes to come raise, one each, in order; then they print.
  std::deque<int> finish_failures;
  // Whether a finish that fails leaves a job that has ended (completed with errors).
  bool failed_jobs_end = false;
  // When set, the next opening raises this code, with these words for its cause.
  int open_failure = 0;
  std::string open_failure_cause;
  // Called at each finish, before it succeeds or fails: what the program shows meanwhile.
  std::function<void()> on_finish;
  // How many keys the program has read, for the time of a cancelling.
  std::function<std::size_t()> keys_read;

  // Opens queues of this print system, which must outlive what it opens.
  QueueOpener opener();
};

#endif
