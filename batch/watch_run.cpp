#include "batch/watch_run.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_arguments.h"
#include "batch/batch_report.h"
#include "batch/batch_run.h"
#include "batch/watch_reports.h"
#include "files/file_channels.h"
#include "files/standard_streams.h"
#include "platform/failure.h"
#include "platform/local_date.h"
#include "platform/quoted_text.h"
#include "platform/termination.h"

namespace {

const std::string program(batch_program);

// Why a name cannot be watched; empty when it can. `output` and `errors` are what standard
// output and standard error are open on.
std::string unwatchable_reason(std::string_view name, const FileStamp& output, const FileStamp& errors) {
  if (name == "-") return "standard input is read once and cannot be watched; name the saved form's file";
  std::string_view last = name.substr(name.rfind('/') + 1);
  if (last.empty() || last == "." || last == "..") return "it names a folder, not a saved form";
  FileStamp stamp = file_stamp(std::string(name));
  if (stamp.error == 0 && !stamp.is_regular_file()) return "not a regular file";
  // Each report would change the file again, and the change call for another report.
  if (stamp.same_file(output)) return "it is standard output itself";
  if (stamp.same_file(errors)) return "it is standard error itself";
  return "";
}

// A notice of the watch in words.
std::string notice_text(const WatchNotice& notice) {
  if (notice.folder.empty()) {
    std::string reason = notice.os_error == EMFILE
                             ? "the limit of inotify instances (fs.inotify.max_user_instances) or of open files is reached"
                             : system_error_text(notice.os_error);
    return program + ": inotify cannot be had (" + reason + "); the files are looked at once a second";
  }
  std::string reason = notice.os_error == ENOSPC ? "the limit of inotify watches (fs.inotify.max_user_watches) is reached"
                                                 : system_error_text(notice.os_error);
  return program + ": " + escaped_controls(notice.folder) + ": cannot be watched (" + reason +
         "); it is looked at once a second";
}

}  // namespace

FileChannels watch_file_channels() { return FileChannels(LetterCase::exact, InputKinds::files); }

int run_watch(NumberedChannels& files, StandardStreams& out, const BatchOptions& options, WatchMethod method) {
  FileStamp output = descriptor_stamp(out.output_descriptor());
  FileStamp errors = descriptor_stamp(out.diagnostic_descriptor());
  std::vector<std::string> names(options.files.begin(), options.files.end());
  for (const std::string& name : names) {
    if (std::string reason = unwatchable_reason(name, output, errors); !reason.empty()) {
      out.write_diagnostic(file_diagnostic(escaped_controls(name), "cannot be watched: " + reason));
      return exit_incomplete;
    }
  }
  int wake = -1;
  try {
    wake = termination_wake_descriptor();
  } catch (const Failure& f) {
    out.write_diagnostic(program + ": the watch cannot be set up: " + failure_reason(f) + "\n");
    return exit_incomplete;
  }
  FileWatch watch(names, method, wake);
  FileChecker checker(options);
  // What each file was when its last report was made; none before the first.
  std::vector<std::optional<FileStamp>> reported(names.size());
  try {
    std::unique_ptr<WatchReports> reports = watch_reports(out, options);
    auto tell_notices = [&] {
      for (const WatchNotice& notice : watch.take_notices()) reports->notice(notice_text(notice));
    };
    // Checks the file unless it is as it was at its last report; a file that changes while it
    // is read is read again once it is quiet, so that no report is of a form half saved.
    auto check = [&](std::size_t i) {
      FileStamp before = file_stamp(names[i]);
      if (reported[i] == before) return;
      FileReport report = checker.check(files, names[i]);
      if (file_stamp(names[i]) != before) {
        watch.read_again_later(i);
        return;
      }
      reported[i] = before;
      reports->report(i, report, clock_now());
    };
    tell_notices();
    for (std::size_t i = 0; i < names.size() && !termination_requested(); ++i) check(i);
    while (!termination_requested()) {
      std::vector<std::size_t> ready;
      try {
        ready = watch.wait();
      } catch (const Failure& f) {
        reports.reset();  // the user's screen back before the reason is shown
        out.write_diagnostic(program + ": the watch failed: " + failure_reason(f) + "\n");
        return exit_incomplete;
      }
      for (std::size_t i : ready) {
        if (termination_requested()) break;
        check(i);
      }
      tell_notices();
    }
  } catch (const Failure& f) {
    // Standard output failed: nothing more can be reported there.
    out.write_diagnostic(program + ": write error: " + failure_reason(f) + "\n");
    return exit_incomplete;
  }
  return exit_clean;
}
