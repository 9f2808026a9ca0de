#include "devices/print_job_state.h"

#include <array>
#include <string_view>

#include "platform/failure.h"

namespace {

constexpr std::array<std::string_view, 3> severities = {"-error", "-warning", "-report"};
constexpr std::array<std::string_view, 2> paper_reasons = {"media-empty", "media-needed"};
constexpr std::array<std::string_view, 3> fault_reasons = {"media-jam", "door-open", "offline"};

// A reason's keyword without its severity.
std::string_view keyword_of(std::string_view reason) {
  for (std::string_view severity : severities)
    if (reason.ends_with(severity)) return reason.substr(0, reason.size() - severity.size());
  return reason;
}

template <std::size_t N>
bool any_of(const std::vector<std::string>& reasons, const std::array<std::string_view, N>& keywords) {
  for (const std::string& reason : reasons)
    for (std::string_view keyword : keywords)
      if (keyword_of(reason) == keyword) return true;
  return false;
}

bool any_error(const std::vector<std::string>& reasons) {
  for (const std::string& reason : reasons)
    if (std::string_view(reason).ends_with("-error")) return true;
  return false;
}

}  // namespace

JobVerdict judge_print_job(const PrintJobState& state) {
  using namespace failure_code;
  if (state.job == job_state::completed) return {JobProgress::printed, 0};
  if (any_of(state.printer_reasons, paper_reasons)) return {JobProgress::failed, out_of_paper};
  if (any_of(state.printer_reasons, fault_reasons) || any_error(state.printer_reasons))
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
