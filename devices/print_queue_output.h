#ifndef DEVICES_PRINT_QUEUE_OUTPUT_H
#define DEVICES_PRINT_QUEUE_OUTPUT_H
// A print queue as an output device: one job for each opening, taken whole at the close and
// watched until it has been printed. A job whose close failed stays open, so that a close
// again waits on for it (or sends it again where the print system never took it).

#include <memory>
#include <string_view>

#include "devices/output_target.h"
#include "devices/queue_output.h"
#include "files/output_device.h"

class PrintQueueOutput final : public OutputDevice {
 public:
  // Opens the queue through `queues` (68 without them: no print system here); `timeout` is the
  // device timeout, `environment` gives the page settings. Raises the code of a failure.
  PrintQueueOutput(const PrintQueueTarget& target, const QueueOpener& queues, double timeout,
                   const Environment& environment);
  void write(std::string_view bytes) override { job_->write(bytes); }
  void finish() override;
  bool unfinished() const noexcept override { return unfinished_; }
  // No job of ours is left in a print queue.
  void cancel() noexcept override { job_->cancel(); }

 private:
  std::unique_ptr<QueueOutput> job_;
  bool unfinished_ = false;  // a finish raised before the job was printed
};

#endif
