#include "tests/support/device_channels.h"

#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/failure.h"
#include "tests/support/failure_code_of.h"

int DeviceChannels::copy_to(const std::string& name, std::string_view bytes) {
  return failure_code_of([&] {
    try {
      files.open_output(name, 1);
      files.write_bytes(1, bytes);
    } catch (const Failure&) {
      files.close_all();
      throw;
    }
    files.close(1);
  });
}

int DeviceChannels::printer_that_never_reads() {
  mkfifo("fifo", 0600);
  int reader = open("fifo", O_RDONLY | O_NONBLOCK);
  env["BXQ_LPT1"] = dir.path() + "/fifo";
  return reader;
}

int in_child(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> spellings_of(const std::string& name) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) found.insert(entry.path().filename());
  return found;
}

std::string all_bytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}
