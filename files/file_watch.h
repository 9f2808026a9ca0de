#ifndef FILES_FILE_WATCH_H
#define FILES_FILE_WATCH_H
// Watching saved forms for their saves: the folder of each file is watched (inotify), so that
// a save in place, a save by rename, a removal and a file that comes back are all seen, and a
// file is given to be read again once its save is complete: at the writer's close or rename,
// or after a quiet time for a writer that keeps it open. A folder that cannot be watched is
// looked at once a second, and its watch tried again, until it can be.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/descriptor.h"

// How long a file must stay unchanged before a save left open counts as complete; also the
// time between two looks at a folder that is not watched.
inline constexpr std::chrono::milliseconds watch_quiet_time{1000};

enum class WatchMethod {
  notified,  // the kernel tells of each change; a folder it cannot watch is looked at
  looked,    // every folder is looked at once a second
};

// What tells whether a file at a path is still the one read: which file it is, its size and
// its times; or the system's error number when the path leads to no file.
struct FileStamp {
  int error = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  off_t size = 0;
  long long modified_ns = 0;
  long long changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
  bool is_regular_file() const;
  // Whether both stamps are of one file, whatever its size and times.
  bool same_file(const FileStamp& other) const;
};
// The stamp of what `path` leads to now (through links).
FileStamp file_stamp(const std::string& path);
// The stamp of what the descriptor is open on.
FileStamp descriptor_stamp(int fd);

// Why a folder is looked at once a second although the kernel could tell of its changes.
struct WatchNotice {
  std::string folder;  // empty when no folder can be watched at all
  int os_error;        // ENOSPC for the limit of watches; what inotify_init1 gave for the rest
};

class FileWatch {
 public:
  // Watches the files at `paths` (each path names a file, not a folder). A wait ends early
  // once `wake` is readable.
  FileWatch(const std::vector<std::string>& paths, WatchMethod method, int wake);
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Waits until the save of one or more files is complete; returns their indexes in `paths`,
  // none when `wake` became readable or a signal cut the wait short. Raises the failure of
  // the wait itself.
  std::vector<std::size_t> wait();
  // Gives the file to be read again once it has been quiet for the quiet time: it changed
  // while it was read.
  void read_again_later(std::size_t file);
  // The notices since the last call: the folders that are looked at once a second.
  std::vector<WatchNotice> take_notices();

 private:
  using Clock = std::chrono::steady_clock;
  struct Folder {
    std::string path;
    int watch = -1;      // the inotify watch descriptor; -1 while the folder is looked at
    bool noticed = false;  // a notice was given for it
  };
  struct File {
    std::size_t folder;
    std::string name;  // the last part of the path, as the folder's events name it
    std::optional<Clock::time_point> due;  // when it is to be read again
    FileStamp sampled;  // as last looked at, for a folder that is not watched
    FileStamp given;    // as last given to be read, for a folder that is not watched
  };

  // Watches the folder, or has it looked at with its error number kept.
  void watch_folder(std::size_t folder);
  // Reads the events waiting; the files they concern fall due.
  void read_events();
  // Looks at the folders that are not watched: their watch is tried again, and a file that
  // changed and stayed the same over a look falls due.
  void look();
  bool any_folder_looked_at() const;
  // Gives every file of the folder to be read after `delay`.
  void files_due(std::size_t folder, Clock::duration delay);
  void file_due(File& file, Clock::duration delay);

  WatchMethod method_;
  int wake_;
  Descriptor inotify_;
  std::vector<Folder> folders_;
  std::vector<File> files_;
  std::vector<WatchNotice> notices_;
  Clock::time_point next_look_;
};

#endif
