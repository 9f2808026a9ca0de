#include "files/file_watch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/os_error.h"

namespace {

// What a folder's watch is told of: a file closed after writing or renamed into the folder
// (a save complete), a file created, written, changed in its attributes, removed or renamed
// away (a save under way, or a file gone), and the folder itself removed or renamed away.
constexpr std::uint32_t saved_events = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr std::uint32_t changing_events = IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM;
constexpr std::uint32_t folder_gone_events = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr std::uint32_t watched_events = saved_events | changing_events | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

long long nanoseconds(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// The folder of a path and the name in it: "PX.SAV" is in ".", "/PX.SAV" in "/".
std::pair<std::string, std::string> split_path(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

bool FileStamp::is_regular_file() const { return error == 0 && S_ISREG(mode); }

bool FileStamp::same_file(const FileStamp& other) const {
  return error == 0 && other.error == 0 && dev == other.dev && ino == other.ino;
}

namespace {

FileStamp stamp_of(int status, const struct stat& st) {
  FileStamp stamp;
  if (status != 0) {
    stamp.error = errno;
    return stamp;
  }
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.mode = st.st_mode;
  stamp.size = st.st_size;
  stamp.modified_ns = nanoseconds(st.st_mtim);
  stamp.changed_ns = nanoseconds(st.st_ctim);
  return stamp;
}

}  // namespace

FileStamp file_stamp(const std::string& path) {
  struct stat st;
  return stamp_of(::stat(path.c_str(), &st), st);
}

FileStamp descriptor_stamp(int fd) {
  struct stat st;
  return stamp_of(::fstat(fd, &st), st);
}

FileWatch::FileWatch(const std::vector<std::string>& paths, WatchMethod method, int wake)
    : method_(method), wake_(wake), next_look_(Clock::now() + watch_quiet_time) {
  if (method_ == WatchMethod::notified) {
    inotify_ = Descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify_.valid()) notices_.push_back({"", errno});
  }
  for (const std::string& path : paths) {
    std::pair<std::string, std::string> parts = split_path(path);
    const std::string& folder_path = parts.first;
    auto same = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == folder_path; });
    std::size_t folder = static_cast<std::size_t>(same - folders_.begin());
    if (same == folders_.end()) folders_.push_back({folder_path});
    FileStamp now = file_stamp(path);
    files_.push_back({folder, parts.second, std::nullopt, now, now});
  }
  for (std::size_t f = 0; f < folders_.size(); ++f) watch_folder(f);
}

void FileWatch::watch_folder(std::size_t folder) {
  Folder& f = folders_[folder];
  if (!inotify_.valid()) return;
  int old = f.watch;
  int wd = ::inotify_add_watch(inotify_.get(), f.path.c_str(), watched_events);
  int err = errno;
  f.watch = wd;
  // A watch that followed the folder away is given up, unless another path still leads to it.
  bool old_in_use = std::any_of(folders_.begin(), folders_.end(), [&](const Folder& g) { return g.watch == old; });
  if (old >= 0 && old != wd && !old_in_use) ::inotify_rm_watch(inotify_.get(), old);
  if (wd >= 0) return;
  // A folder that is not there or may not be read is looked at until it can be watched; one
  // that the kernel will not watch for want of room is named once.
  bool for_want_of_room = err == ENOSPC || err == ENOMEM;
  if (for_want_of_room && !f.noticed) {
    notices_.push_back({f.path, err});
    f.noticed = true;
  }
  // Looked at from now on: what a look finds is compared with the files as they are now.
  if (old >= 0)
    for (File& file : files_)
      if (file.folder == folder) file.sampled = file.given = file_stamp(f.path + "/" + file.name);
}

void FileWatch::file_due(File& file, Clock::duration delay) { file.due = Clock::now() + delay; }

void FileWatch::files_due(std::size_t folder, Clock::duration delay) {
  for (File& file : files_)
    if (file.folder == folder) file_due(file, delay);
}

void FileWatch::read_again_later(std::size_t file) { file_due(files_[file], watch_quiet_time); }

std::vector<WatchNotice> FileWatch::take_notices() { return std::exchange(notices_, {}); }

bool FileWatch::any_folder_looked_at() const {
  return std::any_of(folders_.begin(), folders_.end(), [](const Folder& f) { return f.watch < 0; });
}

void FileWatch::read_events() {
  alignas(struct inotify_event) char buffer[16 * (sizeof(struct inotify_event) + NAME_MAX + 1)];
  for (;;) {
    ssize_t got = ::read(inotify_.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EAGAIN: every event is read
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(at);
      at += sizeof(struct inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        // Events were lost: every file is read again, and those that did not change are left.
        for (File& file : files_) file_due(file, {});
        continue;
      }
      for (std::size_t f = 0; f < folders_.size(); ++f) {
        if (folders_[f].watch != event->wd) continue;
        if (event->mask & folder_gone_events) {
          // The path may lead to another folder now, or to none: watched again, or looked at.
          watch_folder(f);
          files_due(f, watch_quiet_time);
          continue;
        }
        if (event->len == 0) {
          files_due(f, watch_quiet_time);  // the folder's own attributes: its files may not be read
          continue;
        }
        std::string_view name(event->name);
        for (File& file : files_) {
          if (file.folder != f || file.name != name) continue;
          // A save under way, or a file removed that may be created again at once, waits for
          // the quiet time; a close or a rename into place completes it.
          file_due(file, (event->mask & saved_events) ? Clock::duration{} : Clock::duration{watch_quiet_time});
        }
      }
    }
  }
}

void FileWatch::look() {
  next_look_ = Clock::now() + watch_quiet_time;
  for (std::size_t f = 0; f < folders_.size(); ++f) {
    if (folders_[f].watch >= 0) continue;
    watch_folder(f);
    if (folders_[f].watch >= 0) {
      files_due(f, {});  // watched from now on: what changed meanwhile is read at once
      continue;
    }
    for (File& file : files_) {
      if (file.folder != f) continue;
      FileStamp now = file_stamp(folders_[f].path + "/" + file.name);
      if (now != file.sampled) {
        file.sampled = now;  // changing: looked at again before it is read
      } else if (now != file.given) {
        file.given = now;
        file_due(file, {});
      }
    }
  }
}

std::vector<std::size_t> FileWatch::wait() {
  for (;;) {
    Clock::time_point now = Clock::now();
    if (any_folder_looked_at() && now >= next_look_) look();
    std::vector<std::size_t> ready;
    std::optional<Clock::time_point> next;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      std::optional<Clock::time_point>& due = files_[i].due;
      if (!due) continue;
      if (*due <= now) {
        ready.push_back(i);
        due.reset();
      } else if (!next || *due < *next) {
        next = due;
      }
    }
    if (!ready.empty()) return ready;
    if (any_folder_looked_at() && (!next || next_look_ < *next)) next = next_look_;

    int timeout_ms = -1;
    if (next) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
      timeout_ms = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
    }
    pollfd fds[2] = {{wake_, POLLIN, 0}, {inotify_.get(), POLLIN, 0}};
    int rc = ::poll(fds, inotify_.valid() ? 2 : 1, timeout_ms);
    if (rc < 0 && errno == EINTR) return {};
    if (rc < 0) raise_os_error(errno, true);
    if (fds[0].revents != 0) return {};
    if (inotify_.valid() && fds[1].revents != 0) read_events();
  }
}
