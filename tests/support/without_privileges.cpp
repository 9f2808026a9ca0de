#include "tests/support/without_privileges.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_process.h"

bool drop_file_capabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  return ::syscall(SYS_capset, &header, data) == 0;
}

int run_without_privileges(const std::function<int()>& body) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!drop_file_capabilities()) ::_exit(without_privileges_failed);
    int result = -1;
    try {
      result = body();
    } catch (...) {
    }
    ::_exit(result < 0 || result >= without_privileges_failed ? 254 : result);
  }
  int status = wait_for_child(child);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
