#ifndef PRINTSYSTEM_PRINT_JOB_GUARD_H
#define PRINTSYSTEM_PRINT_JOB_GUARD_H
// The guard of a print job: a small process that cancels the job when the program ends before
// it says the job is done, whichever way it ends (a crash, SIGKILL), since nothing that runs in
// a signal handler, and nothing at all after SIGKILL, can speak to the print system. The
// program holds the only one of a pair of connected sockets whose other the guard waits on: a
// byte on it is "done", and its end without one is the program gone.

#include <functional>

class PrintJobGuard {
 public:
  PrintJobGuard() = default;
  // Starts the guard, which runs `abandon` once the program's socket closes without "done",
  // for `limit` seconds at the most, and then ends. It is started through a process that
  // ends at once, so that the system reaps it whenever it ends; it runs in a session of its
  // own, without the terminal, in /, with every signal at its default, and holds no
  // descriptor of the program's but its socket; the program's end is closed in everything
  // the program starts. Raises 67 where no socket can be made, 7 where no process can be
  // started.
  PrintJobGuard(const std::function<void()>& abandon, double limit);
  ~PrintJobGuard() { leave(); }
  PrintJobGuard(PrintJobGuard&& other) noexcept;
  PrintJobGuard& operator=(PrintJobGuard&& other) noexcept;
  PrintJobGuard(const PrintJobGuard&) = delete;
  PrintJobGuard& operator=(const PrintJobGuard&) = delete;

  // The job is done, printed or cancelled: the guard ends and does nothing.
  void release() noexcept;
  // The job is left to the guard: unless it was released, the guard runs `abandon` now.
  void leave() noexcept;

 private:
  int done_fd_ = -1;  // the program's socket
};

#endif
