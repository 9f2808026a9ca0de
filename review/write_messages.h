#ifndef REVIEW_WRITE_MESSAGES_H
#define REVIEW_WRITE_MESSAGES_H
// Writing the message list, one line per output line, to the printer device or a file.

#include <string>

class Platform;
struct RunState;

// Writes message lines 1 to line_count, each ended by CR LF, to the destination opened as
// output channel 1, under the stage of the message output. A failure goes to the error trap,
// whose answer in the print-control flag resumes at the line that failed, starts the output
// again after one empty line (reprint) or closes and returns (abandon). Returns with no stage.
void write_messages(RunState& state, Platform& io, int line_count, const std::string& destination);

#endif
