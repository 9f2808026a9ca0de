#include "devices/print_job_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PrintJobState, ReasonsAndStatesGiveTheCodesOfTheErrorScreen) {
  struct Case {
    const char* name;
    int job;
    int printer;
    std::vector<std::string> reasons;  // the printer's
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
      // Paper: an error stops the printer, a report or a warning (an empty second tray) does not.
      {"out of paper", job_state::processing, printer_state::stopped, {"media-empty-error"}, failed, 27},
      {"out of paper, no suffix", job_state::processing, printer_state::processing, {"media-empty"}, failed, 27},
      {"paper wanted", job_state::pending, printer_state::processing, {"media-needed"}, failed, 27},
      {"paper wanted as an error", job_state::pending, printer_state::processing, {"media-needed-error"}, failed, 27},
      {"a tray empty, reported", job_state::processing, printer_state::processing, {"media-empty-report"}, waiting, 0},
      {"a tray empty, a warning", job_state::processing, printer_state::processing, {"media-empty-warning"}, waiting, 0},
      {"paper wanted, a warning", job_state::pending, printer_state::processing, {"media-needed-warning"}, waiting, 0},
      {"paper first among faults", job_state::processing, printer_state::stopped, {"door-open-error", "media-needed-error"},
       failed, 27},
      {"an empty tray beside a jam", job_state::processing, printer_state::stopped,
       {"media-empty-report", "media-jam-error"}, failed, 25},
      // Faults, by the same rule.
      {"a jam", job_state::processing, printer_state::stopped, {"media-jam-error"}, failed, 25},
      {"a jam, no suffix", job_state::processing, printer_state::processing, {"media-jam"}, failed, 25},
      {"a door open", job_state::processing, printer_state::processing, {"door-open-error"}, failed, 25},
      {"a door open, a warning", job_state::processing, printer_state::processing, {"door-open-warning"}, waiting, 0},
      {"off line", job_state::pending, printer_state::idle, {"offline"}, failed, 25},
      {"off line, reported", job_state::pending, printer_state::idle, {"offline-report"}, waiting, 0},
      {"another error", job_state::processing, printer_state::processing, {"marker-supply-empty-error"}, failed, 25},
      {"another warning", job_state::processing, printer_state::processing, {"marker-supply-empty-warning"}, waiting, 0},
      // The job and the printer themselves.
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
