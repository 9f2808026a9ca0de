// bxq-print: prints a printer's byte stream on a print queue as bxq prints there.

#include <string_view>
#include <vector>

#include "files/standard_streams.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/start_signals.h"
#include "platform/termination.h"
#include "print/bxq_print.h"
#include "printsystem/print_queue.h"

int main(int argc, char** argv) {
  take_start_signal_dispositions();
  // A signal that ends the program while it waits for the job ends the wait, and the job
  // is cancelled on the way out.
  install_termination_handlers();
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  StandardStreams out;
  int status = print_exit_failed;
  try {
    status = bxq_print(arguments, out, environment_value, {open_print_queue, open_print_queue_unwatched}, BXQ_VERSION);
  } catch (const ProgramEnd&) {
    // Asked to end by a signal: the job was cancelled as the program left its wait.
  }
  end_by_requested_signal();
  return status;
}
