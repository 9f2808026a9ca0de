/*
 * Feeds hand-filled PrintJobState values to judge_print_job and stalled_job_code and compares what
 * comes back, with no print system involved. Each test walks a table of cases and builds a new
 * state for each row, so nothing carries over from one row to the next. The first table varies the
 * printer's reasons and both states, the second the job's own reasons and impressions once it has
 * completed, and the third the reasons that choose the code of a stalled job.
 */
#include "printsystem/print_job_state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The order of the checks in judge_print_job matters here: a completed job is judged before the
// printer's reasons are looked at, and paper is sought through the whole list before faults are.
// So door-open-error followed by media-needed-error gives 27, not 25, although the door comes
// first.
TEST(PrintJobState, ReasonsAndStatesGiveTheCodesOfTheErrorScreen) {
  struct Case {
    const char* name;
    int job;
    int printer;
    std::vector<std::string> reasons;  // the printer's
    JobProgress progress;
    // 0 wherever the job has not failed.
    int code;
  };
  using enum JobProgress;
  // "none" has no suffix, so reason_of counts it as an error; it does no harm because it is in
  // neither keyword list and does not end in "-error". "connecting-to-device" passes in the same
  // way, and "paused" fails only through the stopped printer.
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
    // The count is read only for a completed job. Reported with 0 impressions, the completed row
    // would come out failed with 25 instead of printed.
    state.impressions_reported = true;
    state.impressions_completed = 1;
    JobVerdict verdict = judge_print_job(state);
    EXPECT_EQ(verdict.progress, c.progress);
    EXPECT_EQ(verdict.code, c.code);
  }
}

TEST(PrintJobState, AJobThatCompletedWithErrorsWasNotPrinted) {
  struct Case {
    const char* name;
    std::vector<std::string> job_reasons;
    int impressions;  // -1: not counted
    JobProgress progress;
  };
  using enum JobProgress;
  // One error among the reasons is enough, whatever the count: document-unprintable-error fails
  // beside job-completed-successfully and 1 impression. "job-completed-with-warnings" matches no
  // error keyword or suffix, so it stays printed.
  const std::vector<Case> cases = {
      {"printed, as the print system says it", {"processing-to-stop-point"}, 1, printed},
      {"printed with warnings", {"job-completed-with-warnings"}, 2, printed},
      {"impressions not counted", {"job-completed-successfully"}, -1, printed},
      {"completed with errors", {"job-completed-with-errors"}, 1, failed},
      {"errors detected", {"errors-detected"}, 1, failed},
      {"a format the printer does not take", {"document-format-error"}, 0, failed},
      {"a document it cannot print", {"job-completed-successfully", "document-unprintable-error"}, 1, failed},
      {"another error", {"document-access-error"}, 1, failed},
      {"not one impression", {"processing-to-stop-point"}, 0, failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintJobState state;
    state.job = job_state::completed;
    state.printer = printer_state::idle;
    state.printer_reasons = {"none"};
    state.job_reasons = c.job_reasons;
    // -1 becomes a count of 0 that is not reported, which is no failure; a 0 in the table is
    // reported, and fails the job.
    state.impressions_reported = c.impressions >= 0;
    state.impressions_completed = c.impressions >= 0 ? c.impressions : 0;
    JobVerdict verdict = judge_print_job(state);
    EXPECT_EQ(verdict.progress, c.progress);
    // A completed job has no other failure code than 25, so the table needs no column for it.
    EXPECT_EQ(verdict.code, c.progress == failed ? 25 : 0);
  }
}

TEST(PrintJobState, AJobThatDoesNotGetOnWithPaperWantedIsOutOfPaper) {
  // The suffix is cut off before the comparison and its severity ignored: media-needed-report
  // becomes media-needed and gives 27. A jam is not about paper, so it stays at 24.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"none"}, 24},
      {{"toner-low-warning"}, 24},
      {{"media-empty-warning"}, 27},
      {{"connecting-to-device", "media-needed-report"}, 27},
      {{"media-jam-warning"}, 24},
  };
  for (const auto& [reasons, code] : cases) {
    PrintJobState state;
    // stalled_job_code reads neither state; with these reasons they make a job that
    // judge_print_job would still call waiting.
    state.job = job_state::processing;
    state.printer = printer_state::processing;
    state.printer_reasons = reasons;
    // The last reason names the failing row, so each list must hold at least one.
    EXPECT_EQ(stalled_job_code(state), code) << reasons.back();
  }
}
