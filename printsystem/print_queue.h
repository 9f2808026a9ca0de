#ifndef PRINTSYSTEM_PRINT_QUEUE_H
#define PRINTSYSTEM_PRINT_QUEUE_H
// The queues of the print system, through its own programming interface: each job is a PDF
// of the pages a line printer would print, on the printer's paper (or the one of
// BXQ_PAGE_SIZE) with nothing scaled, watched until it has been printed.

#include <functional>
#include <memory>
#include <string>

#include "devices/queue_output.h"

// Opens the queue of that name, or the default destination as lp chooses it (LPDEST,
// PRINTER, the user's default, the server's) for an empty name. Raises 68 when there is no
// print system or no such queue, 25 when the queue does not accept jobs, 53 when the pages'
// font is missing, 5 when the page settings put the cells off the printer's paper (its cause
// says why), 24 when the print system does not answer for `timeout` seconds: no call
// to it waits longer. A job once made has a guard, which cancels it should the program end
// without a word (PrintJobGuard). The job's failures while it is watched: 27 for a printer
// out of paper, 25 for a fault, a job stopped or one that completed with errors, 24 when
// nothing moves for `timeout` seconds, 68 when the print system can no longer be reached. A
// request to end the program ends every wait with ProgramEnd.
std::unique_ptr<QueueOutput> open_print_queue(const std::string& queue, double timeout,
                                              const std::function<std::string(const std::string&)>& environment);
// As open_print_queue, but the close returns once the print system has taken the job, as lp
// does: what becomes of it then is the print system's.
std::unique_ptr<QueueOutput> open_print_queue_unwatched(const std::string& queue, double timeout,
                                                        const std::function<std::string(const std::string&)>& environment);

#endif
