#ifndef TESTS_SUPPORT_FAKE_IPP_SERVER_H
#define TESTS_SUPPORT_FAKE_IPP_SERVER_H
// A print system on a local socket that speaks IPP as the print system's daemon does, for the
// tests of the print queue: one queue, "office", that takes every job and prints it at once,
// and whose answers to the questions asked while a job is watched can come slow, the header
// first and the rest later, as those of a daemon busy between the two. While it lives, the
// program's print system is this one.

#include <atomic>
#include <limits>
#include <string>
#include <thread>

class FakeIppServer {
 public:
  static constexpr int every = std::numeric_limits<int>::max();
  // Serves on a socket in `folder`. Once a document has been sent, the first `slow` answers
  // about a job's state or a queue's come slow: their rest `delay_ms` milliseconds behind
  // their header.
  FakeIppServer(const std::string& folder, int slow, int delay_ms);
  ~FakeIppServer();
  FakeIppServer(const FakeIppServer&) = delete;
  FakeIppServer& operator=(const FakeIppServer&) = delete;

  // How many answers came slow so far.
  int slow_answers() const { return slow_answers_; }
  // How many documents were sent.
  int documents() const { return documents_; }

 private:
  struct Connection;
  void serve();

  std::string socket_path_;
  int slow_;
  int delay_ms_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};  // a pipe whose write end, once closed, stops the server
  int jobs_ = 0;
  std::atomic<int> slow_answers_{0};
  std::atomic<int> documents_{0};
  std::thread thread_;
};

#endif
