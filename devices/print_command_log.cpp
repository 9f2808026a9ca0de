#include "devices/print_command_log.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/path_lookup.h"
#include "platform/descriptor.h"
#include "platform/local_date.h"
#include "platform/quoted_text.h"

namespace {

// What went wrong with `path`; the link that is never followed is named as such, where the
// system would speak of too many levels of links.
std::string reason(const std::string& path, int err) {
  return escaped_controls(path) + ": " + (err == ELOOP ? "a symbolic link, which is not followed" : std::strerror(err));
}

// Opens the log's folder, making what is missing of it with mode 0700. The folders above the
// last are the user's own setting and may be links; the last is not followed, and must belong
// to this user and be writable by no one else. Empty with `problem` set when it cannot be had.
Descriptor open_log_folder(const std::string& folder, std::string& problem) {
  Descriptor at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::vector<std::string> names = path_parts(folder);
  for (std::size_t i = 0; i < names.size() && at.valid(); ++i) {
    const char* name = names[i].c_str();
    if (::mkdirat(at.get(), name, 0700) != 0 && errno != EEXIST) {
      problem = reason(folder, errno);
      return {};
    }
    bool last = i + 1 == names.size();
    Descriptor next(::openat(at.get(), name, O_PATH | O_DIRECTORY | O_CLOEXEC | (last ? O_NOFOLLOW : 0)));
    struct stat link;
    if (!next.valid() && last && ::fstatat(at.get(), name, &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
      problem = reason(folder, ELOOP);
      return {};
    }
    at = std::move(next);
  }
  struct stat st;
  if (!at.valid() || ::fstat(at.get(), &st) != 0) {
    problem = reason(folder, errno);
    return {};
  }
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    problem = escaped_controls(folder) + ": not a folder of this user's alone";
    return {};
  }
  return at;
}

// Opens the log file to add to, never through a link and only a plain file of this user's
// with no other name.
Descriptor open_log_file(int folder, const char* name, const std::string& path, std::string& problem) {
  constexpr int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Descriptor file(::openat(folder, name, flags, 0600));
  struct stat st;
  if (!file.valid() || ::fstat(file.get(), &st) != 0) {
    problem = reason(path, errno);
    return {};
  }
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) {
    problem = escaped_controls(path) + ": not a plain file of this user's";
    return {};
  }
  return file;
}

// Adds an entry to the log; empty, or why it could not.
std::string append_entry(const std::string& folder, const std::string& entry) {
  std::string problem;
  Descriptor dir = open_log_folder(folder, problem);
  if (!dir.valid()) return problem;
  std::string path = folder + "/" + print_log_file_name;
  Descriptor file = open_log_file(dir.get(), print_log_file_name, path, problem);
  if (!file.valid()) return problem;
  struct stat st;
  if (::fstat(file.get(), &st) == 0 && static_cast<std::size_t>(st.st_size) + entry.size() > print_log_bound) {
    // Started afresh; the one before stays beside it, so that the log is never more than twice its bound.
    if (::renameat(dir.get(), print_log_file_name, dir.get(), print_log_old_file_name) != 0) return reason(path, errno);
    file = open_log_file(dir.get(), print_log_file_name, path, problem);
    if (!file.valid()) return problem;
  }
  if (int err = write_all(file.get(), entry)) return reason(path, err);
  if (::close(file.release()) != 0 && errno != EINTR) return reason(path, errno);
  return "";
}

}  // namespace

void ErrorOutput::add(std::string_view bytes) {
  total += bytes.size();
  if (bytes.size() >= kept_error_output) {
    last.assign(bytes.substr(bytes.size() - kept_error_output));
    return;
  }
  std::size_t keep = std::min(last.size(), kept_error_output - bytes.size());
  last.erase(0, last.size() - keep);
  last.append(bytes);
}

std::string print_log_folder(const std::function<std::string(const std::string&)>& environment) {
  // Relative settings are ignored, as the state folder's convention asks.
  std::string state = environment("XDG_STATE_HOME");
  if (!state.starts_with('/')) {
    std::string home = environment("HOME");
    if (!home.starts_with('/')) return "";
    state = home + "/.local/state";
  }
  return state + "/bxq";
}

std::string print_log_entry(const PrintJob& job, const std::string& stamp) {
  std::string entry = stamp + " print command: " + job.command_line + "\n";
  entry += (job.failed ? "failed: " : "") + job.outcome + "\n";
  if (job.errors.total == 0) return entry + "its error output: none\n\n";
  entry += "its error output";
  if (job.errors.total > job.errors.last.size())
    entry += " (the last " + std::to_string(job.errors.last.size()) + " of " + std::to_string(job.errors.total) +
             " bytes)";
  entry += ":\n" + job.errors.last;
  if (!job.errors.last.ends_with('\n')) entry += "\n";
  return entry + "\n";
}

void PrintJobRecord::keep(const std::string& folder, const PrintJob& job) noexcept {
  if (job.failed) ++failed_jobs_;
  if (!job.failed && job.errors.total == 0) return;
  // Called on every way out of a job, where nothing may be raised: memory too short for the
  // entry is one more reason it could not be written.
  try {
    if (folder.empty()) {
      problem_ = "neither XDG_STATE_HOME nor HOME is set to a folder";
      return;
    }
    log_path_ = folder + "/" + print_log_file_name;
    std::string problem = append_entry(folder, print_log_entry(job, local_time_text("%Y-%m-%d %H:%M:%S")));
    if (!problem.empty()) problem_ = problem;
  } catch (const std::bad_alloc&) {
    problem_ = "out of memory";
  }
}

std::string PrintJobRecord::take_notice() {
  PrintJobRecord run = std::move(*this);
  *this = PrintJobRecord{};
  if (run.failed_jobs_ == 0 && run.problem_.empty()) return "";
  std::string what = run.failed_jobs_ == 1 ? "a print command failed"
                     : run.failed_jobs_ > 1 ? std::to_string(run.failed_jobs_) + " print jobs failed"
                                            : "";
  if (run.problem_.empty()) {
    std::string said = run.failed_jobs_ == 1 ? "what it wrote to its error output is in "
                                             : "what their commands wrote to their error output is in ";
    return what + "; " + said + escaped_controls(run.log_path_);
  }
  std::string lost = "the error output of a print command could not be kept: " + run.problem_;
  return what.empty() ? lost : what + "; " + lost;
}
