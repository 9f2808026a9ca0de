#include "files/form_guard.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "platform/channels.h"
#include "platform/descriptor.h"
#include "platform/failure.h"

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int longest_link_chain = 40;
// Folders above a folder, at most, before the search for the device folder gives up.
constexpr int deepest_folder = 4096;
// Times a new file is tried again when a file of its name appeared between the look and the
// open; each time the new one is judged afresh.
constexpr int creation_attempts = 100;

std::optional<SavedForm::Id> folder_id(int folder) {
  struct stat st;
  if (::fstat(folder, &st) != 0) return std::nullopt;
  return file_id_of(st);
}

// Every spelling of a name that differs from it only in the case of ASCII letters, the name
// itself first; two to the power of its letters (32 for the form's name).
std::vector<std::string> letter_case_spellings(std::string_view name) {
  std::vector<std::string> all{std::string(name)};
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
    std::size_t before = all.size();
    for (std::size_t k = 0; k < before; ++k) {
      std::string other = all[k];
      other[i] = static_cast<char>(other[i] ^ 0x20);
      all.push_back(std::move(other));
    }
  }
  return all;
}

// Follows the links from a form entry to their end, noting each file and each place that
// holds nothing yet. A link that cannot be followed ends the search; it leads nowhere.
void note_form_entry(SavedForm& form, Place place) {
  for (int links = 0; links <= longest_link_chain; ++links) {
    struct stat st;
    if (::fstatat(place.folder(), place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (std::optional<SavedForm::Id> folder = folder_id(place.folder()))
        form.link_ends.emplace_back(*folder, place.name());
      return;
    }
    if (!S_ISLNK(st.st_mode)) {
      form.files.push_back(file_id_of(st));
      return;
    }
    try {
      place = follow_link(place, Access::read);
    } catch (const Failure&) {
      return;
    }
  }
}

}  // namespace

bool SavedForm::is_at(const Place& place) const {
  std::optional<Id> in = folder_id(place.folder());
  if (!in) return false;
  if (*in == folder && same_ignoring_case(place.name(), form_file_name)) return true;
  for (const auto& [end_folder, end_name] : link_ends)
    if (*in == end_folder && place.name() == end_name) return true;
  return false;
}

bool SavedForm::holds(const struct stat& file) const {
  for (const Id& id : files)
    if (id == file_id_of(file)) return true;
  return false;
}

SavedForm saved_form(std::span<const FileId> read) {
  SavedForm form;
  form.files.assign(read.begin(), read.end());
  struct stat here;
  if (::stat(".", &here) == 0) form.folder = file_id_of(here);
  Descriptor cwd(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!cwd.valid()) return form;
  // Every spelling of the name is looked up by itself, so that a folder that cannot be listed
  // hides none of them.
  for (const std::string& spelling : letter_case_spellings(form_file_name)) {
    struct stat st;
    if (::fstatat(cwd.get(), spelling.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    int folder = ::fcntl(cwd.get(), F_DUPFD_CLOEXEC, 0);
    if (folder >= 0) note_form_entry(form, Place(folder, spelling));
  }
  return form;
}

OutputEnd output_end(const OutputPath& path, const SavedForm& form, Access access) {
  OutputEnd end;
  end.place = locate(path.start, path.path, path.names, access);
  for (int links = 0;; ++links) {
    if (form.is_at(end.place)) throw Failure{failure_code::permission_denied};
    end.file = Descriptor(::openat(end.place.folder(), end.place.name().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!end.file.valid()) {
      if (errno == ENOENT) return end;  // nothing there: a new file, if one may be made
      raise_os_error(errno, access);
    }
    if (::fstat(end.file.get(), &end.status) != 0) raise_os_error(errno, access);
    if (!S_ISLNK(end.status.st_mode)) {
      if (form.holds(end.status)) throw Failure{failure_code::permission_denied};
      return end;
    }
    if (links == longest_link_chain) throw Failure{failure_code_for(ELOOP, access), ELOOP};
    end.place = follow_link(end.place, access, end.file.get());
  }
}

namespace {

bool proc_descriptors_there() { return ::access("/proc/self/fd", X_OK) == 0; }

// Opens for writing the very file a path descriptor holds: through the process's own
// descriptor folder, which leads to the file itself and not to a name that may have changed.
// Without that folder, by its name, and only when that still is the same file; -1 with EAGAIN
// when it is not.
int reopen_for_output(const OutputEnd& end, int flags) {
  std::string own = "/proc/self/fd/" + std::to_string(end.file.get());
  int fd = ::open(own.c_str(), flags);
  if (fd >= 0 || errno != ENOENT || proc_descriptors_there()) return fd;
  fd = ::openat(end.place.folder(), end.place.name().c_str(), flags | O_NOFOLLOW);
  if (fd < 0) return fd;
  struct stat st;
  if (::fstat(fd, &st) != 0 || file_id_of(st) != file_id_of(end.status)) {
    ::close(fd);
    errno = EAGAIN;
    return -1;
  }
  return fd;
}

}  // namespace

OpenedOutput open_output_path(const OutputPath& path, const SavedForm& form, int flags) {
  for (int attempt = 1;; ++attempt) {
    OutputEnd end = output_end(path, form, path.creation == Creation::never ? Access::device : Access::create);
    bool creatable = path.creation == Creation::anywhere ||
                     (path.creation == Creation::outside_device_folder && !inside_device_folder(end.place.folder()));
    OpenedOutput opened;
    opened.access = creatable ? Access::create : Access::device;
    bool again = attempt < creation_attempts;
    if (end.file.valid()) {
      opened.fd = reopen_for_output(end, flags);
      if (opened.fd >= 0) return opened;
      if (errno == EAGAIN && again) continue;
    } else {
      // A missing node is a device that is not there.
      if (!creatable) throw Failure{failure_code_for(ENOENT, opened.access), ENOENT};
      // Only a new file: one that appeared since is judged first.
      opened.fd = ::openat(end.place.folder(), end.place.name().c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
      if (opened.fd >= 0) return opened;
      if (errno == EEXIST && again) continue;
    }
    raise_os_error(errno, opened.access);
  }
}

bool inside_device_folder(int folder) {
  struct stat device_folder;
  if (::stat("/dev", &device_folder) != 0) return false;  // no device folder at all
  Place here(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC), "");
  for (int depth = 0; depth < deepest_folder; ++depth) {
    struct stat st;
    if (here.folder() < 0 || ::fstat(here.folder(), &st) != 0) return true;
    if (file_id_of(st) == file_id_of(device_folder)) return true;
    Place up(::openat(here.folder(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC), "");
    struct stat above;
    if (up.folder() < 0 || ::fstat(up.folder(), &above) != 0) return true;
    if (file_id_of(above) == file_id_of(st)) return false;  // the root
    here = std::move(up);
  }
  return true;
}
