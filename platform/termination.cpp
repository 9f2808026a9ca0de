#include "platform/termination.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t requested_by = 0;
}

bool termination_requested() noexcept { return requested_by != 0; }

int termination_signal() noexcept { return static_cast<int>(requested_by); }

void request_termination(int signo) noexcept { requested_by = signo; }
