#ifndef PRINT_BXQ_PRINT_H
#define PRINT_BXQ_PRINT_H
// bxq-print: a printer's byte stream, as a DOS program sends it, printed on a print queue
// the way bxq prints there: the pages of a line printer, at the offsets and on the paper of
// the page settings; or written as the PDF to a file.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "devices/queue_output.h"

class StandardStreams;

// Exit statuses: printed (or taken by the print system); not printed; a usage error.
constexpr int print_exit_printed = 0;
constexpr int print_exit_failed = 1;
constexpr int print_exit_usage = 64;

// How the program reaches the print system: the queue opened for a job that is waited for
// until printed, and for one that is left to the print system once taken.
struct PrintSystem {
  QueueOpener watched;
  QueueOpener unwatched;
};

// The whole program: the arguments, the input, the pages, the print system; what goes wrong
// is said on standard error. Returns the exit status.
int bxq_print(std::span<const std::string_view> arguments, StandardStreams& out,
              const std::function<std::string(const std::string&)>& environment, const PrintSystem& system,
              std::string_view version);

#endif
