#include "devices/print_job_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PrintJobState, ReasonsAndStatesGiveTheCodesOfTheErrorScreen) {
  struct Case {
    const char* name;
    int job;
    int printer;
    std::vector<std::string> reasons;
    JobProgress progress;
    int code;
  };
  using enum JobProgress;
  const std::vector<Case> cases = {
      {"pending on an idle printer", job_state::pending, printer_state::idle, {"none"}, waiting, 0},
      {"printing", job_state::processing, printer_state::processing, {"none"}, waiting, 0},
      {"connecting, toner low", job_state::processing, printer_state::processing,
       {"connecting-to-device", "toner-low-warning", "media-low-report"}, waiting, 0},
      {"completed, whatever the printer says", job_state::completed, printer_state::stopped, {"media-empty-error"}, printed, 0},
      {"out of paper", job_state::processing, printer_state::stopped, {"media-empty-error"}, failed, 27},
      {"out of paper as a warning", job_state::processing, printer_state::processing, {"media-empty-warning"}, failed, 27},
      {"paper wanted", job_state::pending, printer_state::processing, {"media-needed"}, failed, 27},
      {"paper first among faults", job_state::processing, printer_state::stopped, {"door-open-error", "media-needed-error"},
       failed, 27},
      {"a jam", job_state::processing, printer_state::stopped, {"media-jam-error"}, failed, 25},
      {"a door open", job_state::processing, printer_state::processing, {"door-open-warning"}, failed, 25},
      {"off line", job_state::pending, printer_state::idle, {"offline-report"}, failed, 25},
      {"another error", job_state::processing, printer_state::processing, {"marker-supply-empty-error"}, failed, 25},
      {"a job held", job_state::pending_held, printer_state::idle, {"none"}, failed, 25},
      {"a job stopped", job_state::processing_stopped, printer_state::processing, {"none"}, failed, 25},
      {"a job cancelled by someone else", job_state::canceled, printer_state::idle, {"none"}, failed, 25},
      {"a job aborted", job_state::aborted, printer_state::idle, {"none"}, failed, 25},
      {"a printer stopped", job_state::pending, printer_state::stopped, {"paused"}, failed, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintJobState state;
    state.job = c.job;
    state.printer = c.printer;
    state.printer_reasons = c.reasons;
    JobVerdict verdict = judge_print_job(state);
    EXPECT_EQ(verdict.progress, c.progress);
    EXPECT_EQ(verdict.code, c.code);
  }
}
