#include "files/staged_output.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <utility>

#include "files/form_guard.h"
#include "platform/failure.h"
#include "platform/os_error.h"
#include "platform/termination.h"

namespace {

// Names tried for the file beside the target before a failure to make one is the answer.
constexpr int naming_attempts = 100;
// The most of the target's name that the file beside it repeats, well inside NAME_MAX.
constexpr std::size_t longest_repeated_name = 200;

// The name of a file beside `target`: hidden, and never the form's name, since it begins with
// a point; the end is chance, so that runs side by side do not meet.
std::string temporary_name(const std::string& target) {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char chance[6] = {};
  if (::getrandom(chance, sizeof chance, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof chance)) {
    // Too early in the boot for chance: the process and the clock, tried again on a clash.
    auto seed = static_cast<unsigned long>(::getpid()) ^ static_cast<unsigned long>(::clock());
    for (unsigned char& c : chance) c = static_cast<unsigned char>(seed >>= 5);
  }
  std::string name = "." + target.substr(0, longest_repeated_name) + ".";
  for (unsigned char c : chance) name += letters[c % (sizeof letters - 1)];
  return name;
}

mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Holds the ending signals while the file changes places, so that an end at once cannot
// come between the rename and what the program knows of it.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : ending_signals) sigaddset(&ending, s);
    ::sigprocmask(SIG_BLOCK, &ending, &old_);
  }
  ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// Whether a file system takes no flags for a rename, where a plain one has to do.
bool flags_not_taken(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

}  // namespace

StagedOutput StagedOutput::open(const std::string& path, int standard_output) {
  StagedOutput output;
  if (path == "-") {
    struct stat st;
    if (::fstat(standard_output, &st) != 0) raise_os_error(errno, Access::create);
    if (::isatty(standard_output) == 1) throw Failure{failure_code::path_file_access_error};
    if (saved_form().holds(st)) throw Failure{failure_code::permission_denied};
    output.fd_ = standard_output;
    output.standard_output_ = true;
    output.regular_ = S_ISREG(st.st_mode);
    return output;
  }
  OutputPath target;
  target.path = path;
  OutputEnd end = output_end(target, saved_form(), Access::create);
  mode_t mode = new_file_mode();
  if (end.file.valid()) {
    if (S_ISDIR(end.status.st_mode)) throw Failure{failure_code::path_file_access_error, EISDIR};
    if (!S_ISREG(end.status.st_mode)) throw Failure{failure_code::path_file_access_error};
    // A file that this user may not write is not replaced either.
    if (::faccessat(end.place.folder(), end.place.name().c_str(), W_OK, AT_EACCESS) != 0)
      raise_os_error(errno, Access::create);
    mode = end.status.st_mode & 07777;
  }
  output.target_ = std::move(end.place);
  int folder = output.target_.folder();
  for (int attempt = 1;; ++attempt) {
    std::string name = temporary_name(output.target_.name());
    // Noted first: from the moment it exists, the file goes with a program that ends at once.
    note_file_to_remove(folder, name.c_str());
    output.fd_ = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output.fd_ >= 0) {
      output.temporary_ = std::move(name);
      break;
    }
    int err = errno;
    forget_file_to_remove();
    if (err != EEXIST || attempt == naming_attempts) raise_os_error(err, Access::create);
  }
  struct stat made;
  if (::fstat(output.fd_, &made) != 0) raise_os_error(errno, Access::create);
  output.made_ = file_id_of(made);
  if (::fchmod(output.fd_, mode) != 0) raise_os_error(errno, Access::create);
  return output;
}

StagedOutput::StagedOutput(StagedOutput&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      standard_output_(other.standard_output_),
      regular_(other.regular_),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      made_(other.made_),
      committed_(std::exchange(other.committed_, true)) {}

void StagedOutput::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (termination_requested()) throw ProgramEnd{};
    ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) raise_os_error(put < 0 ? errno : ENOSPC, Access::create);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void StagedOutput::commit() {
  // Asked to end while the output was made: it is given up, never put in place.
  if (termination_requested()) throw ProgramEnd{};
  if (standard_output_) {
    if (regular_ && ::fsync(fd_) != 0) raise_os_error(errno, Access::create);
    committed_ = true;
    return;
  }
  if (::fsync(fd_) != 0) raise_os_error(errno, Access::create);
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) raise_os_error(errno, Access::create);
  put_in_place();
  committed_ = true;
  // The new name on disk as well, as far as the folder can say: one that cannot be listed
  // cannot be opened to be synced.
  int folder = ::openat(target_.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void StagedOutput::put_in_place() {
  EndingSignalsHeld held;
  int folder = target_.folder();
  const std::string made_name = temporary_;  // kept: the member is cleared once it is gone
  const char* made = made_name.c_str();
  const char* name = target_.name().c_str();
  // The form may have been saved again since the target was judged: it is known afresh.
  SavedForm form = saved_form();
  if (form.is_at(target_)) throw Failure{failure_code::permission_denied};
  // Where nothing is, the file takes the name; never over a file that appeared since.
  if (::renameat2(folder, made, folder, name, RENAME_NOREPLACE) == 0) {
    temporary_.clear();
    forget_file_to_remove();
    return;
  }
  if (errno != EEXIST && !flags_not_taken(errno)) raise_os_error(errno, Access::create);
  if (errno != EEXIST) {
    // A file system that cannot swap two names: the name is judged once more, then renamed over.
    struct stat there;
    if (::fstatat(folder, name, &there, AT_SYMLINK_NOFOLLOW) == 0) {
      if (form.holds(there)) throw Failure{failure_code::permission_denied};
      if (!S_ISREG(there.st_mode)) throw Failure{failure_code::path_file_access_error};
    }
    if (::renameat(folder, made, folder, name) != 0) raise_os_error(errno, Access::create);
    temporary_.clear();
    forget_file_to_remove();
    return;
  }
  // The two names trade their files at once, and the one that was there is looked at where it
  // now is, so that no change between the look and the rename can put the form in its place.
  forget_file_to_remove();  // that name holds the replaced file from the swap on
  if (::renameat2(folder, made, folder, name, RENAME_EXCHANGE) != 0) {
    int err = errno;
    note_file_to_remove(folder, made);
    raise_os_error(err, Access::create);
  }
  struct stat replaced;
  bool known = ::fstatat(folder, made, &replaced, AT_SYMLINK_NOFOLLOW) == 0;
  if (known && S_ISREG(replaced.st_mode) && !form.holds(replaced)) {
    temporary_.clear();
    if (::unlinkat(folder, made, 0) != 0) raise_os_error(errno, Access::create);
    return;
  }
  // The form, or what is no file: back to where it was, and the output is given up.
  if (::renameat2(folder, made, folder, name, RENAME_EXCHANGE) != 0) {
    int err = errno;
    temporary_.clear();  // it holds what was there: it stays
    raise_os_error(err, Access::create);
  }
  note_file_to_remove(folder, made);
  throw Failure{known && S_ISREG(replaced.st_mode) ? failure_code::permission_denied
                                                   : failure_code::path_file_access_error};
}

void StagedOutput::abandon() noexcept {
  if (standard_output_ || committed_) return;
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (temporary_.empty()) return;
  // Only the file made for the output: a name that has come to hold another is left alone.
  struct stat st;
  if (::fstatat(target_.folder(), temporary_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && file_id_of(st) == made_)
    ::unlinkat(target_.folder(), temporary_.c_str(), 0);
  temporary_.clear();
  forget_file_to_remove();
}
