#ifndef BATCH_BATCH_REPORT_H
#define BATCH_BATCH_REPORT_H
// The output formats of the batch checker, and the lookup of a format by its name. A format is
// three procedures, called before the first file, for every file named (checked or not) and
// after the last; each writes to standard output only. Problems go to standard error through
// the checker itself. Each format is a source of its own: text_report, json_report.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formdata/fixed_point.h"
#include "formdata/form_data.h"

class StandardStreams;
struct MessageList;

enum class CheckOutcome {
  checked,           // the rules ran through
  overflowed,        // the message list filled up; its 900 lines stand
  unreadable,        // the file could not be opened or read; there are no messages
  numeric_overflow,  // a number too large for the fixed-point type stopped the rules; no messages
  failed,            // another failure stopped the rules; no messages
};

// What one file gave.
struct FileReport {
  const std::string& name;
  CheckOutcome outcome;
  const MessageList& messages;
  int last_line;         // lines 1 to last_line are the messages; 0 when there are none
  int status;            // the file's exit status: 0, 1 or 2
  std::string problem;   // why the check was not completed; empty when it was
  std::optional<FormKind> form_kind = std::nullopt;  // none when the file could not be read
  std::vector<std::string> notices = {};  // what the user should know of a file that was read
};

// What a format knows of the run so far.
struct ReportRun {
  int file_count = 0;      // files named on the command line
  int files_reported = 0;  // files whose messages a format has written
  Fixed warning_level{};   // the warning level of every check of the run
  std::string text;        // room a format may build a file's report in, kept from file to file
  std::optional<std::time_t> checked_at;  // when a watch made the check; none outside a watch
};

struct ReportFormat {
  std::string_view name;
  void (*file)(StandardStreams& out, ReportRun& run, const FileReport& report);
};

// The format of that name; nullptr when there is none.
const ReportFormat* find_report_format(std::string_view name);
// The names of every format, separated by "|", for the usage.
std::string report_format_names();

#endif
