#ifndef BATCH_WATCH_REPORTS_H
#define BATCH_WATCH_REPORTS_H
// Where the reports of a watch go. On a terminal, in the text format, each check redraws the
// screen: a first line with the file, the time of the check and how to end the watch, then
// the latest report of every file. Anywhere else, and in JSON, each report is written whole
// after the last one, in the chosen format with the time of its check, and the problems go
// to standard error as in a run without a watch.

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class StandardStreams;
struct BatchOptions;
struct FileReport;

class WatchReports {
 public:
  virtual ~WatchReports() = default;
  // Reports the check of file `file` (its index among the files named), made at `when`.
  // Raises the failure of a write.
  virtual void report(std::size_t file, const FileReport& report, std::time_t when) = 0;
  // Tells the user something of the watch itself (a folder looked at once a second), a text
  // whose names have their control characters escaped.
  virtual void notice(std::string_view text) = 0;
};

// The reports for `out` and the options; the screen is taken here, and given back when they
// go. Raises the failure of a write.
std::unique_ptr<WatchReports> watch_reports(StandardStreams& out, const BatchOptions& options);

#endif
