// bxq-check: runs the checks of the saved bill form over files, without a screen.

#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/bxq_check.h"
#include "files/file_channels.h"
#include "files/standard_streams.h"
#include "platform/start_signals.h"

int main(int argc, char** argv) {
  ignore_file_size_signal();  // a file-size limit is a full disk, not the end
  // The arguments are read where the system put them; a run over many files copies no name.
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  FileChannels files = batch_file_channels();
  StandardStreams out;
  return bxq_check(files, out, arguments, BXQ_VERSION);
}
