#include "printsystem/print_job_state.h"

#include <array>
#include <string_view>

#include "platform/failure.h"

namespace {

constexpr std::array<std::string_view, 2> paper_reasons = {"media-empty", "media-needed"};
constexpr std::array<std::string_view, 3> fault_reasons = {"media-jam", "door-open", "offline"};
// The job state reasons of a job that ended in errors, beside those that end in "-error".
constexpr std::array<std::string_view, 2> job_error_reasons = {"job-completed-with-errors", "errors-detected"};

constexpr std::string_view error_suffix = "-error";

// A printer state reason as IPP gives it: its keyword, and whether it is of an error. The
// suffixes "-report" and "-warning" say that it is not; "-error", or none, that it is.
struct Reason {
  std::string_view keyword;
  bool error;
};

Reason reason_of(std::string_view reason) {
  for (std::string_view informational : {std::string_view("-report"), std::string_view("-warning")})
    if (reason.ends_with(informational)) return {reason.substr(0, reason.size() - informational.size()), false};
  if (reason.ends_with(error_suffix)) return {reason.substr(0, reason.size() - error_suffix.size()), true};
  return {reason, true};
}

template <std::size_t N>
bool any_error_of(const std::vector<std::string>& reasons, const std::array<std::string_view, N>& keywords) {
  for (const std::string& text : reasons) {
    Reason reason = reason_of(text);
    if (!reason.error) continue;
    for (std::string_view keyword : keywords)
      if (reason.keyword == keyword) return true;
  }
  return false;
}

bool any_error(const std::vector<std::string>& reasons) {
  for (const std::string& reason : reasons)
    if (std::string_view(reason).ends_with(error_suffix)) return true;
  return false;
}

// Whether a job that completed printed nothing, or not all of it.
bool completed_with_errors(const PrintJobState& state) {
  if (any_error(state.job_reasons)) return true;
  for (const std::string& reason : state.job_reasons)
    for (std::string_view keyword : job_error_reasons)
      if (reason == keyword) return true;
  // Every job sent has a page at least: none printed is a document the printer did not take.
  return state.impressions_reported && state.impressions_completed == 0;
}

}  // namespace

int stalled_job_code(const PrintJobState& state) {
  for (const std::string& text : state.printer_reasons)
    for (std::string_view keyword : paper_reasons)
      if (reason_of(text).keyword == keyword) return failure_code::out_of_paper;
  return failure_code::device_timeout;
}

JobVerdict judge_print_job(const PrintJobState& state) {
  using namespace failure_code;
  if (state.job == job_state::completed)
    return completed_with_errors(state) ? JobVerdict{JobProgress::failed, device_fault} : JobVerdict{JobProgress::printed, 0};
  if (any_error_of(state.printer_reasons, paper_reasons)) return {JobProgress::failed, out_of_paper};
  if (any_error_of(state.printer_reasons, fault_reasons) || any_error(state.printer_reasons))
    return {JobProgress::failed, device_fault};
  switch (state.job) {
    case job_state::pending_held:
    case job_state::processing_stopped:
    case job_state::canceled:
    case job_state::aborted: return {JobProgress::failed, device_fault};
    default: break;
  }
  if (state.printer == printer_state::stopped) return {JobProgress::failed, device_fault};
  return {JobProgress::waiting, 0};
}
