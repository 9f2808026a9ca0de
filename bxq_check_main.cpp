// bxq-check: runs the checks of the saved bill form over files, without a screen.

#include <string>
#include <vector>

#include "formdata/batch_check.h"
#include "platform/batch_platform.h"
#include "platform/child_process.h"

int main(int argc, char** argv) {
  take_start_signal_dispositions();  // a file-size limit is a full disk, not the end
  std::vector<std::string> arguments(argv + 1, argv + argc);
  BatchPlatform io;
  return bxq_check(io, arguments, BXQ_VERSION);
}
