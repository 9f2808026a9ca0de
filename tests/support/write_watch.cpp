#include "tests/support/write_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

WriteWatch::WriteWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_CLOSE_WRITE | IN_MODIFY) >= 0;
}

WriteWatch::~WriteWatch() {
  if (fd_ >= 0) ::close(fd_);
}

int WriteWatch::writes() {
  alignas(inotify_event) char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd_, buffer, sizeof buffer)) > 0)
    for (char* at = buffer; at < buffer + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
      if (reinterpret_cast<inotify_event*>(at)->mask & (IN_CLOSE_WRITE | IN_MODIFY)) ++seen_;
  return seen_;
}
