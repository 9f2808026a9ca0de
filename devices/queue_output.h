#ifndef DEVICES_QUEUE_OUTPUT_H
#define DEVICES_QUEUE_OUTPUT_H
// Output to a queue of the print system: one job for each opening of a channel. What is
// written is taken whole at the close, printed as pages and watched until it has been
// printed. A program that prints hands the file channels the way to open a queue, so that
// one that never prints does not bring the print system with it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What the print system holds of an output's job: none (it was never given one), a job held
// (not ended: cancel() gives it up), or one that has ended (printed, cancelled, or ended
// by the print system itself).
enum class QueueJob { none, held, ended };

class QueueOutput {
 public:
  virtual ~QueueOutput() = default;
  // Takes bytes of the job.
  virtual void write(std::string_view bytes) = 0;
  // Sends the job and waits until it has been printed. Raises the code of a failure and
  // keeps the job: called again, it waits on for the same job, or sends it again where the
  // print system never took it.
  virtual void finish() = 0;
  // Gives the job up: cancelled where it has been sent, forgotten where not. Raises nothing.
  virtual void cancel() noexcept = 0;
  // What the print system holds of the job now.
  virtual QueueJob queue_job() const noexcept = 0;
};

// Opens a queue by its name, or the print system's default destination for an empty name;
// `timeout` is the device timeout in seconds, `environment` gives the page settings. Raises
// the code of a failure.
using QueueOpener = std::function<std::unique_ptr<QueueOutput>(
    const std::string& queue, double timeout, const std::function<std::string(const std::string&)>& environment)>;

#endif
