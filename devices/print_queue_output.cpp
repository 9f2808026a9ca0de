#include "devices/print_queue_output.h"

#include "platform/failure.h"

PrintQueueOutput::PrintQueueOutput(const PrintQueueTarget& target, const QueueOpener& queues, double timeout,
                                   const Environment& environment) {
  if (!queues) throw Failure{failure_code::device_unavailable};  // no print system here
  job_ = queues(target.queue, timeout, environment);
}

void PrintQueueOutput::finish() {
  // A failure, or the end of the program, leaves the job to a close again; the program's way
  // out cancels it.
  unfinished_ = true;
  job_->finish();
  unfinished_ = false;
}
