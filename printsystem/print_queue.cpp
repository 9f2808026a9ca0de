#include "printsystem/print_queue.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cups/cups.h>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "pages/page_model.h"
#include "pages/page_settings.h"
#include "platform/device_wait.h"
#include "platform/failure.h"
#include "platform/quoted_text.h"
#include "platform/termination.h"
#include "printsystem/pdf_pages.h"
#include "printsystem/print_job_guard.h"
#include "printsystem/print_job_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a job is asked after: soon at first, for the short job that is printed at once,
// then less often. How long a call to the print system waits at a time before it looks
// whether the program is to end and reads the keys typed meanwhile: less than the time in
// which an Esc and the key after it become one key.
constexpr long first_watch_step_ns = 20'000'000;
constexpr long longest_watch_step_ns = 250'000'000;
constexpr double call_step_seconds = 0.02;
// A print system learns of a printer's state from the printer now and then, so what it says
// may be behind (paper out, just after the paper was put in): a failure counts once it has
// stood this long.
constexpr double settle_seconds = 3;
// The longest a job's cancelling may hold the program; on its way out the job's guard cancels it.
constexpr double longest_cancel_seconds = 5;
// How long a job's guard tries to cancel a job that the program left.
constexpr double guard_cancel_seconds = 30;
constexpr double hundredths_of_mm_per_point = 2540.0 / 72;
constexpr const char* job_title = "bxq";

// The print system never asks on the terminal for a password: a queue that wants one refuses.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

int code_for(ipp_status_t status) {
  using namespace failure_code;
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_NOT_POSSIBLE: return device_unavailable;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED: return permission_denied;
    case IPP_STATUS_ERROR_TIMEOUT: return device_timeout;
    default: return device_fault;
  }
}

std::vector<std::string> keywords(ipp_t* response, const char* name) {
  std::vector<std::string> out;
  if (ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_KEYWORD))
    for (int i = 0; i < ippGetCount(attr); ++i)
      if (const char* value = ippGetString(attr, i, nullptr)) out.emplace_back(value);
  return out;
}

int number(ipp_t* response, const char* name, ipp_tag_t tag) {
  ipp_attribute_t* attr = ippFindAttribute(response, name, tag);
  return attr ? ippGetInteger(attr, 0) : 0;
}

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppResponse = std::unique_ptr<ipp_t, IppDelete>;

// The address of the queue `name` on the print system that the program talks to.
std::string queue_uri(const char* name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s", name);
  return uri;
}

// In a job's guard, once the program is gone: the job cancelled over a connection of its own.
void cancel_left_job(cups_dest_t* dest, int id) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              static_cast<int>(guard_cancel_seconds * 1000), nullptr);
  if (!http) return;
  httpSetTimeout(http, guard_cancel_seconds, nullptr, nullptr);
  cupsCancelDestJob(http, dest, id);
  httpClose(http);
}

class PrintQueueJob final : public QueueOutput {
 public:
  PrintQueueJob(const std::string& queue, double timeout,
                const std::function<std::string(const std::string&)>& environment, bool watched);
  ~PrintQueueJob() override { cancel(); }
  PrintQueueJob(const PrintQueueJob&) = delete;
  PrintQueueJob& operator=(const PrintQueueJob&) = delete;

  void write(std::string_view bytes) override { model_.feed(bytes); }
  void finish() override;
  void cancel() noexcept override;
  QueueJob queue_job() const noexcept override {
    if (!made_job_) return QueueJob::none;
    return job_id_ != 0 && !job_ended_ ? QueueJob::held : QueueJob::ended;
  }

 private:
  // Raises the failure of the last call to the print system: ProgramEnd where the program
  // is to end, 24 where the call waited out the device timeout, else the code of the print
  // system's answer; `otherwise` stands for an answer that says no more than a failure.
  [[noreturn]] void raise_last_error(int otherwise = failure_code::device_fault) const;
  // Lets each call wait no longer than the device timeout (or `limit` seconds), and not at
  // all once the program is to end.
  void start_call() { start_call(timeout_); }
  void start_call(double limit) {
    idle_steps_ = 0;
    call_limit_ = limit;
    timed_out_ = false;
  }
  static int keep_waiting(http_t*, void* self);
  // Connects to the print system; raises 68 where it is not there, 24 where it does not take
  // the connection within the device timeout.
  void connect();
  // Finds the queue of that name, or the default destination for an empty name.
  void find_destination(const std::string& queue);
  void send();
  void watch();
  PrintJobState ask_state();
  // The attributes `names` of the queue at `uri`, or of its job `job` where that is not 0;
  // raises as raise_last_error does where the request fails. An answer that came cut short
  // is asked for again, within the time of the one call.
  IppResponse ask_attributes(const std::string& uri, int job, std::span<const char* const> names,
                             int otherwise = failure_code::device_fault);
  // Whether the last call failed on an answer cut short: once an answer's header has come,
  // libcups waits for the rest for one step only, without keep_waiting, and a print system
  // busy between the two (saving its state when a printer's changes) sends the rest later.
  bool answer_cut_short() const {
    return !timed_out_ && httpGetStatus(http_.get()) == HTTP_STATUS_ERROR && httpError(http_.get()) == EINVAL;
  }

  double timeout_;
  bool watched_;  // the close waits until the job has been printed
  std::unique_ptr<cups_dest_t, DestFree> dest_;
  std::unique_ptr<http_t, HttpClose> http_;
  std::unique_ptr<cups_dinfo_t, InfoFree> info_;
  std::string printer_uri_;
  std::string media_;  // the medium asked for; empty: the printer's default
  PageLayout layout_;
  PageModel model_{1};
  bool drawn_ = false;
  bool done_ = false;
  std::string pdf_;
  int job_id_ = 0;
  bool made_job_ = false;   // the print system was given the job
  bool job_ended_ = false;  // and says that it has ended
  PrintJobGuard guard_;  // cancels the job should the program end without a word
  int idle_steps_ = 0;
  double call_limit_ = 0;   // seconds
  bool timed_out_ = false;  // the last call waited out its time
};

PrintQueueJob::PrintQueueJob(const std::string& queue, double timeout,
                             const std::function<std::string(const std::string&)>& environment, bool watched)
    : timeout_(timeout), watched_(watched) {
  std::string problem;
  PageSettings settings = read_page_settings(environment, &problem);
  if (!problem.empty()) throw Failure{failure_code::illegal_function_call, 0, problem};
  require_page_font();
  cupsSetPasswordCB2(no_password, nullptr);

  connect();
  find_destination(queue);
  if (const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest_->num_options, dest_->options);
      accepting && std::strcmp(accepting, "false") == 0)
    throw Failure{failure_code::device_fault};
  start_call();
  info_.reset(cupsCopyDestInfo(http_.get(), dest_.get()));
  if (!info_) raise_last_error(failure_code::device_unavailable);
  if (const char* uri = cupsGetOption("printer-uri-supported", dest_->num_options, dest_->options)) printer_uri_ = uri;
  if (printer_uri_.empty()) printer_uri_ = queue_uri(dest_->name);

  // The sheet is the paper asked for, else the printer's default; the printer's bottom margin
  // is where its lines end.
  cups_size_t size{};
  double width = fallback_paper.width_pt, height = fallback_paper.height_pt, bottom = 0;
  if (settings.paper) {
    width = settings.paper->width_pt;
    height = settings.paper->height_pt;
    media_ = settings.paper->media;
    start_call();
    if (cupsGetDestMediaByName(http_.get(), dest_.get(), info_.get(), media_.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, &size))
      bottom = size.bottom / hundredths_of_mm_per_point;
  } else {
    start_call();
    if (cupsGetDestMediaDefault(http_.get(), dest_.get(), info_.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
        size.width > 0 && size.length > 0) {
      width = size.width / hundredths_of_mm_per_point;
      height = size.length / hundredths_of_mm_per_point;
      bottom = size.bottom / hundredths_of_mm_per_point;
      media_ = size.media;
    }
  }
  // Marks printed off the sheet are no alignment: such a job is refused, with the words that say why.
  std::string paper = settings.paper ? std::string(settings.paper->setting) + " paper"
                                     : "the printer's paper (" + (media_.empty() ? "letter" : escaped_controls(media_)) + ")";
  if (std::string misfit = page_fit_problem(settings, width, height, bottom, paper); !misfit.empty())
    throw Failure{failure_code::illegal_function_call, 0, misfit};
  layout_ = lay_out_page(settings, width, height, bottom);
  model_ = PageModel(layout_.lines_per_sheet);
}

int PrintQueueJob::keep_waiting(http_t*, void* self) {
  auto* job = static_cast<PrintQueueJob*>(self);
  // As in every wait for a device, the keys typed meanwhile are read as they come.
  pause_device(0);
  if (termination_requested()) return 0;
  if (++job->idle_steps_ * call_step_seconds < job->call_limit_) return 1;
  job->timed_out_ = true;
  return 0;
}

void PrintQueueJob::connect() {
  // A connection of our own to the print system, the server of its destinations, made
  // before any call: libcups' default connection would wait a minute at a time, deaf to a
  // request to end. The connecting itself gives up at the device timeout, or at once when
  // the program is to end.
  http_.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr));
  if (!http_) throw Failure{failure_code::device_unavailable};  // a server name that leads nowhere
  httpSetTimeout(http_.get(), call_step_seconds, keep_waiting, this);
  if (httpReconnect2(http_.get(), static_cast<int>(std::ceil(timeout_ * 1000)), termination_cancel_flag()) == 0) return;
  if (termination_requested()) throw ProgramEnd{};
  throw Failure{httpError(http_.get()) == ETIMEDOUT ? failure_code::device_timeout : failure_code::device_unavailable};
}

void PrintQueueJob::find_destination(const std::string& queue) {
  if (!queue.empty()) {
    // Asked first on our connection: for a name it does not know, cupsGetNamedDest looks on
    // the network as well, through libcups' default connection.
    static const char* const names[] = {"printer-name"};
    ask_attributes(queue_uri(queue.c_str()), 0, names, failure_code::device_unavailable);
  }
  // No destination: no such queue, or no default printer.
  start_call();
  dest_.reset(cupsGetNamedDest(http_.get(), queue.empty() ? nullptr : queue.c_str(), nullptr));
  if (!dest_) raise_last_error(failure_code::device_unavailable);
}

void PrintQueueJob::raise_last_error(int otherwise) const {
  if (termination_requested()) throw ProgramEnd{};
  if (timed_out_) throw Failure{failure_code::device_timeout};
  int code = code_for(cupsLastError());
  throw Failure{code == failure_code::device_fault ? otherwise : code};
}

void PrintQueueJob::finish() {
  if (done_) return;
  if (!drawn_) {
    std::vector<Sheet> sheets = model_.finish();
    drawn_ = true;
    if (sheets.empty()) {
      done_ = true;  // nothing was printed: no job
      return;
    }
    pdf_.clear();
    draw_pdf(sheets, layout_, [this](std::string_view bytes) { pdf_ += bytes; });
  }
  if (job_id_ == 0) send();
  if (watched_) watch();
  guard_.release();
  job_id_ = 0;
  done_ = true;
}

void PrintQueueJob::send() {
  cups_option_t* options = nullptr;
  int count = 0;
  if (!media_.empty()) count = cupsAddOption(CUPS_MEDIA, media_.c_str(), count, &options);
  count = cupsAddOption("print-scaling", "none", count, &options);
  int id = 0;
  start_call();
  ipp_status_t status = cupsCreateDestJob(http_.get(), dest_.get(), info_.get(), &id, job_title, count, options);
  cupsFreeOptions(count, options);
  if (status > IPP_STATUS_OK_CONFLICTING || id == 0) raise_last_error();
  job_id_ = id;
  made_job_ = true;
  job_ended_ = false;
  try {
    guard_ = PrintJobGuard([dest = dest_.get(), id] { cancel_left_job(dest, id); }, guard_cancel_seconds);
  } catch (const Failure&) {
    cancel();
    throw;
  }
  start_call();
  bool sent = cupsStartDestDocument(http_.get(), dest_.get(), info_.get(), id, job_title, CUPS_FORMAT_PDF, 0,
                                    nullptr, 1) == HTTP_STATUS_CONTINUE;
  if (sent) {
    start_call();
    sent = cupsWriteRequestData(http_.get(), pdf_.data(), pdf_.size()) == HTTP_STATUS_CONTINUE;
  }
  start_call();
  // The document is finished even after a failed write, so that the connection is ready
  // for the next request.
  ipp_status_t finished = cupsFinishDestDocument(http_.get(), dest_.get(), info_.get());
  if (sent && finished <= IPP_STATUS_OK_CONFLICTING) return;
  // The print system did not take the document: the job is given up, and sent anew next time.
  bool ending = termination_requested();
  int code = timed_out_ ? failure_code::device_timeout : code_for(cupsLastError());
  cancel();
  if (ending) throw ProgramEnd{};
  throw Failure{code};
}

PrintJobState PrintQueueJob::ask_state() {
  static const char* const job_attributes[] = {"job-state", "job-state-reasons", "job-impressions-completed",
                                               "job-media-sheets-completed", "job-k-octets-processed"};
  static const char* const printer_attributes[] = {"printer-state", "printer-state-reasons"};
  PrintJobState state;

  IppResponse job = ask_attributes(printer_uri_, job_id_, job_attributes);
  state.job = number(job.get(), "job-state", IPP_TAG_ENUM);
  state.job_reasons = keywords(job.get(), "job-state-reasons");
  state.impressions_completed = number(job.get(), "job-impressions-completed", IPP_TAG_INTEGER);
  state.impressions_reported = ippFindAttribute(job.get(), "job-impressions-completed", IPP_TAG_INTEGER) != nullptr;
  state.sheets_completed = number(job.get(), "job-media-sheets-completed", IPP_TAG_INTEGER);
  state.octets_processed = number(job.get(), "job-k-octets-processed", IPP_TAG_INTEGER);

  IppResponse printer = ask_attributes(printer_uri_, 0, printer_attributes);
  state.printer = number(printer.get(), "printer-state", IPP_TAG_ENUM);
  state.printer_reasons = keywords(printer.get(), "printer-state-reasons");
  return state;
}

IppResponse PrintQueueJob::ask_attributes(const std::string& uri, int job, std::span<const char* const> names,
                                          int otherwise) {
  start_call();
  for (;;) {
    ipp_t* request = ippNewRequest(job != 0 ? IPP_OP_GET_JOB_ATTRIBUTES : IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    if (job != 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(names.size()),
                  nullptr, names.data());
    IppResponse response(cupsDoRequest(http_.get(), request, "/"));
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return response;
    // Asking again changes nothing on the print system; each try after the first waits a
    // step, which counts toward the call's time as any wait does.
    if (!answer_cut_short()) raise_last_error(otherwise);
    pause_device(static_cast<int>(call_step_seconds * 1000));
    if (!keep_waiting(http_.get(), this)) raise_last_error(otherwise);
  }
}

// Asks after the job until it has been printed. What fails leaves the job as it is.
void PrintQueueJob::watch() {
  auto seconds = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
  Clock::time_point deadline = Clock::now() + seconds(timeout_);
  auto settle = seconds(std::min(settle_seconds, timeout_));
  PrintJobState last;
  int failing = 0;  // the code of the failure that stands, since `failing_since`
  Clock::time_point failing_since;
  long step_ns = first_watch_step_ns;
  for (bool first = true;; first = false) {
    if (termination_requested()) throw ProgramEnd{};
    PrintJobState state = ask_state();
    job_ended_ = state.job >= job_state::canceled;
    JobVerdict verdict = judge_print_job(state);
    if (verdict.progress == JobProgress::printed) return;
    Clock::time_point now = Clock::now();
    if (verdict.progress != JobProgress::failed) {
      failing = 0;
    } else if (verdict.code != failing) {
      failing = verdict.code;
      failing_since = now;
    } else if (now - failing_since >= settle) {
      throw Failure{failing};
    }
    if (first || !(state == last)) {
      last = state;
      deadline = now + seconds(timeout_);
    } else if (now >= deadline) {
      throw Failure{stalled_job_code(state)};
    }
    pause_device(static_cast<int>(step_ns / 1'000'000));
    step_ns = std::min(step_ns * 2, longest_watch_step_ns);
  }
}

void PrintQueueJob::cancel() noexcept {
  if (job_id_ == 0) return;
  int id = job_id_;
  job_id_ = 0;
  // While the program ends, its way out waits for nothing: the guard cancels the job, over a
  // connection of its own. So it does where the print system did not answer here in time.
  if (!termination_requested()) {
    start_call(std::min(timeout_, longest_cancel_seconds));
    ipp_status_t status = cupsCancelDestJob(http_.get(), dest_.get(), id);
    // A job that has ended meanwhile cannot be cancelled, and need not be.
    if (status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_POSSIBLE) guard_.release();
  }
  guard_.leave();
}

}  // namespace

std::unique_ptr<QueueOutput> open_print_queue(const std::string& queue, double timeout,
                                              const std::function<std::string(const std::string&)>& environment) {
  return std::make_unique<PrintQueueJob>(queue, timeout, environment, true);
}

std::unique_ptr<QueueOutput> open_print_queue_unwatched(const std::string& queue, double timeout,
                                                        const std::function<std::string(const std::string&)>& environment) {
  return std::make_unique<PrintQueueJob>(queue, timeout, environment, false);
}
