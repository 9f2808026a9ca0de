#include "tests/support/fake_print_queue.h"

#include <memory>
#include <utility>

#include "platform/failure.h"

namespace {

class FakeJob final : public QueueOutput {
 public:
  FakeJob(FakePrintSystem& system, std::size_t job) : system_(system), job_(job) {}
  void write(std::string_view bytes) override { job().bytes += bytes; }
  void finish() override {
    ++job().finishes;
    if (system_.on_finish) system_.on_finish();
    if (!system_.finish_failures.empty()) {
      int code = system_.finish_failures.front();
      system_.finish_failures.pop_front();
      job().ended = system_.failed_jobs_end;
      throw Failure{code};
    }
    job().printed = true;
  }
  void cancel() noexcept override {
    if (job().printed || job().cancelled || job().ended) return;
    job().cancelled = true;
    if (system_.keys_read) job().cancelled_after_keys = system_.keys_read();
  }
  QueueJob queue_job() const noexcept override {
    const FakePrintSystem::Job& j = system_.jobs[job_];
    if (j.finishes == 0) return QueueJob::none;
    return j.printed || j.cancelled || j.ended ? QueueJob::ended : QueueJob::held;
  }

 private:
  FakePrintSystem::Job& job() { return system_.jobs[job_]; }
  FakePrintSystem& system_;
  std::size_t job_;
};

}  // namespace

QueueOpener FakePrintSystem::opener() {
  return [this](const std::string& queue, double, const std::function<std::string(const std::string&)>&)
             -> std::unique_ptr<QueueOutput> {
    if (open_failure != 0) throw Failure{std::exchange(open_failure, 0), 0, std::exchange(open_failure_cause, "")};
    jobs.push_back(Job{queue, {}, 0, false, false, false, 0});
    return std::make_unique<FakeJob>(*this, jobs.size() - 1);
  };
}
