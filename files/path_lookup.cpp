/*
 * Turns a path into an open descriptor of the folder holding its last name, plus that name, which
 * need not exist. Each earlier name is entered through the descriptor of the folder before it,
 * matched exactly or in any ASCII letter case. Links among those names are followed by the opens,
 * while a link at the end is left for a separate step that resolves one link at a time. A Place
 * owns its descriptor and closes it.
 */
#include "files/path_lookup.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/failure.h"

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int open_folder(int at, const char* name) { return ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC); }

// A folder on the way that cannot be entered: one that is missing or not a folder is a path
// that was not found, except for a device, whose missing node is a device that is not there.
[[noreturn]] void raise_folder_failure(int err, Access access) {
  int code = failure_code_for(err, access);
  if (err == ENOTDIR || (err == ENOENT && access != Access::device)) code = failure_code::path_not_found;
  throw Failure{code, err};
}

// The list is never empty, so a caller can take its last name: "a/b/" gives a, b and ".", which
// makes b a folder to be entered, and "/" gives just ".".
std::vector<std::string> path_names(const std::string& path) {
  std::vector<std::string> names = path_parts(path);
  if (names.empty() || path.ends_with('/')) names.push_back(".");
  return names;
}

}  // namespace

std::vector<std::string> path_parts(const std::string& path) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

Place::~Place() {
  if (folder_ >= 0) ::close(folder_);
}

// The source is set to -1 so that only one of the two closes the descriptor.
Place::Place(Place&& other) noexcept : folder_(other.folder_), name_(std::move(other.name_)) { other.folder_ = -1; }

Place& Place::operator=(Place&& other) noexcept {
  if (this != &other) {
    if (folder_ >= 0) ::close(folder_);
    folder_ = other.folder_;
    name_ = std::move(other.name_);
    other.folder_ = -1;
  }
  return *this;
}

std::string dos_entry_name(int folder, const std::string& name) {
  if (name == "." || name == "..") return name;
  struct stat st;
  // Links are not followed here, so a link that leads nowhere still counts as an exact match.
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
  // A folder that cannot be listed offers no other spelling; the name then stands as typed.
  int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return name;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return name;
  }
  std::optional<std::string> first;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate = entry->d_name;
    // The lowest spelling in byte order wins, whatever order the folder lists them in: FORM.SAV
    // comes before form.sav.
    if (same_ignoring_case(candidate, name) && (!first || candidate < *first)) first = std::string(candidate);
  }
  ::closedir(dir);
  return first.value_or(name);
}

Place locate(int start, const std::string& path, LetterCase names, Access access) {
  bool absolute = path.starts_with('/');
  int fd = open_folder(absolute ? AT_FDCWD : start, absolute ? "/" : ".");
  if (fd < 0) raise_folder_failure(errno, access);
  Place reached(fd, "");
  auto entry_for = [&](const std::string& name) {
    return names == LetterCase::ignored ? dos_entry_name(reached.folder(), name) : name;
  };
  std::vector<std::string> parts = path_names(path);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    int next = open_folder(reached.folder(), entry_for(parts[i]).c_str());
    if (next < 0) raise_folder_failure(errno, access);
    // The assignment closes the folder just left, and `entry_for` looks in the new one from here
    // on.
    reached = Place(next, "");
  }
  std::string last = entry_for(parts.back());
  return Place(reached.release(), std::move(last));
}

Place locate(const std::string& start, const std::string& path, LetterCase names, Access access) {
  if (start.empty()) return locate(AT_FDCWD, path, names, access);
  // The added slash makes the last name ".", so `root` holds the start folder itself and not its
  // parent.
  Place root = locate(AT_FDCWD, start + "/", LetterCase::exact, access);
  return locate(root.folder(), path, names, access);
}

Place follow_link(const Place& place, Access access, int link) {
  std::string text(256, '\0');
  for (;;) {
    ssize_t got = link >= 0 ? ::readlinkat(link, "", text.data(), text.size())
                            : ::readlinkat(place.folder(), place.name().c_str(), text.data(), text.size());
    if (got < 0) raise_os_error(errno, access);
    // readlinkat cuts a long text without an error, so a full buffer may be incomplete: 256 bytes
    // read into 256 means another try with 512.
    if (static_cast<std::size_t>(got) < text.size()) {
      text.resize(static_cast<std::size_t>(got));
      break;
    }
    text.resize(text.size() * 2);
  }
  if (text.empty()) throw Failure{failure_code_for(ENOENT, access), ENOENT};
  // A relative link text counts from the folder the link is in.
  return locate(place.folder(), text, LetterCase::exact, access);
}
