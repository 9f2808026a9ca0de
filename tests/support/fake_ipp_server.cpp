#include "tests/support/fake_ipp_server.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* queue_uri = "ipp://localhost/printers/office";

struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

void add_queue(ipp_t* response) {
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "office");
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, queue_uri);
  ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "printer-state-reasons", nullptr, "none");
}

void add_job(ipp_t* response, int id, ipp_jstate_t state) {
  ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", id);
  ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", state);
  ippAddString(response, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr,
               state == IPP_JSTATE_COMPLETED ? "job-completed-successfully" : "none");
  if (state == IPP_JSTATE_COMPLETED) ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-impressions-completed", 1);
}

}  // namespace

// One client's connection, answered a request at a time.
struct FakeIppServer::Connection {
  FakeIppServer& server;
  http_t* http;

  // Waits `ms` milliseconds while the client stays and the server runs; false where either
  // ends first.
  bool hold(int ms) const {
    pollfd fds[2] = {{httpGetFd(http), POLLIN, 0}, {server.stop_[0], POLLIN, 0}};
    return ::poll(fds, 2, ms) == 0;
  }
  // Waits for the client's next request; false where it has gone or the server stops.
  bool request_coming() const {
    pollfd fds[2] = {{httpGetFd(http), POLLIN, 0}, {server.stop_[0], POLLIN, 0}};
    return ::poll(fds, 2, -1) > 0 && fds[1].revents == 0;
  }

  // Reads one request and answers it; false where the connection is to end.
  bool answer() {
    if (!request_coming()) return false;
    char uri[HTTP_MAX_URI];
    if (httpReadRequest(http, uri, sizeof uri) != HTTP_STATE_POST) return false;
    http_status_t status;
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK) return false;
    if (httpGetExpect(http) == HTTP_STATUS_CONTINUE && httpWriteResponse(http, HTTP_STATUS_CONTINUE) < 0) return false;
    Ipp request(ippNew());
    for (ipp_state_t state; (state = ippRead(http, request.get())) != IPP_STATE_DATA;)
      if (state == IPP_STATE_ERROR) return false;
    char document[8192];
    while (httpRead2(http, document, sizeof document) > 0) {
    }

    Ipp response(ippNewResponse(request.get()));
    bool watched = false;
    switch (ippGetOperation(request.get())) {
      case IPP_OP_GET_PRINTER_ATTRIBUTES:
        add_queue(response.get());
        watched = server.documents_ > 0;
        break;
      case IPP_OP_CREATE_JOB: add_job(response.get(), ++server.jobs_, IPP_JSTATE_PENDING); break;
      case IPP_OP_SEND_DOCUMENT:
        ++server.documents_;
        add_job(response.get(), server.jobs_, IPP_JSTATE_PENDING);
        break;
      case IPP_OP_GET_JOB_ATTRIBUTES:
        add_job(response.get(), server.jobs_, IPP_JSTATE_COMPLETED);
        watched = true;
        break;
      case IPP_OP_CANCEL_JOB: break;
      default: ippSetStatusCode(response.get(), IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
    }

    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, ippLength(response.get()));
    if (httpWriteResponse(http, HTTP_STATUS_OK) < 0) return false;
    if (watched && server.slow_answers_ < server.slow_) {
      ++server.slow_answers_;
      if (!hold(server.delay_ms_)) return false;
    }
    ippSetState(response.get(), IPP_STATE_IDLE);
    for (ipp_state_t state; (state = ippWrite(http, response.get())) != IPP_STATE_DATA;)
      if (state == IPP_STATE_ERROR) return false;
    return httpFlushWrite(http) >= 0;
  }
};

FakeIppServer::FakeIppServer(const std::string& folder, int slow, int delay_ms)
    : socket_path_(folder + "/print-system.sock"), slow_(slow), delay_ms_(delay_ms) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket_path_.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
  socket_path_.copy(address.sun_path, socket_path_.size());
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot serve on " + socket_path_);
  cupsSetServer(socket_path_.c_str());
  thread_ = std::thread([this] { serve(); });
}

FakeIppServer::~FakeIppServer() {
  ::close(stop_[1]);
  thread_.join();
  ::close(stop_[0]);
  ::close(listener_);
  ::unlink(socket_path_.c_str());
  cupsSetServer(nullptr);
}

void FakeIppServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0) return;
    http_t* http = httpAcceptConnection(listener_, 1);
    if (!http) continue;
    Connection connection{*this, http};
    while (connection.answer()) {
    }
    httpClose(http);
  }
}
