#ifndef PRINTSYSTEM_PRINT_JOB_STATE_H
#define PRINTSYSTEM_PRINT_JOB_STATE_H
// What the print system says of a job and of the printer it waits for, and what that means
// for a program that waits until the job has been printed.

#include <string>
#include <vector>

// The IPP job states and printer states (RFC 8011).
namespace job_state {
constexpr int pending = 3, pending_held = 4, processing = 5, processing_stopped = 6, canceled = 7, aborted = 8,
              completed = 9;
}
namespace printer_state {
constexpr int idle = 3, processing = 4, stopped = 5;
}

struct PrintJobState {
  int job = 0;  // job-state
  std::vector<std::string> job_reasons;
  int impressions_completed = 0;
  bool impressions_reported = false;  // the print system counts the job's impressions
  int sheets_completed = 0;
  int octets_processed = 0;  // in kilobytes
  int printer = 0;           // printer-state
  std::vector<std::string> printer_reasons;
  // A change in any of them is the job getting on.
  bool operator==(const PrintJobState&) const = default;
};

enum class JobProgress { waiting, printed, failed };
struct JobVerdict {
  JobProgress progress = JobProgress::waiting;
  int code = 0;  // the failure's code
};

// A completed job is printed, unless it completed with errors: a job state reason of an error
// (job-completed-with-errors, errors-detected, document-format-error or any other "-error"),
// or not one impression where the print system counts them (a raw queue on a printer that
// refused the document); that is 25 (a device fault). Otherwise the printer's state reasons
// of an error come first: a reason with the suffix "-report" or "-warning" says how the
// printer is while it goes on printing (an empty second tray, low toner), and is none.
// media-empty and media-needed, with the suffix "-error" or none (which IPP reads as an
// error), are 27 (out of paper); media-jam, door-open and offline likewise, and any other
// reason with "-error", are 25 (a device fault), as are a job that is held, stopped,
// cancelled or aborted and a printer that is stopped. Anything else is a job still on its way.
JobVerdict judge_print_job(const PrintJobState& state);

// The code for a job that has not got on for the device timeout: 27 (out of paper) where the
// printer says it lacks paper, even only as a report or a warning (a driverless printer
// may, while it holds the job for paper), else 24 (a device timeout).
int stalled_job_code(const PrintJobState& state);

#endif
