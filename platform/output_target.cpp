#include "platform/output_target.h"

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

#include "platform/devices.h"
#include "platform/failure.h"

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int longest_link_chain = 40;
// Folders above a folder, at most, before the search for the device folder gives up.
constexpr int deepest_folder = 4096;

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The node a device opens when its setting is empty.
std::string default_node(const Device& device) {
  std::string node(device.node);
  if (device.fallback.empty() || exists(node)) return node;
  return std::string(device.fallback);
}

SavedForm::Id id_of(const struct stat& st) { return {st.st_dev, st.st_ino}; }

std::optional<SavedForm::Id> folder_id(int folder) {
  struct stat st;
  if (::fstat(folder, &st) != 0) return std::nullopt;
  return id_of(st);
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
      form.files.push_back(id_of(st));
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

OutputTarget resolve_output_target(const std::string& name, const Environment& environment) {
  OutputTarget t;
  if (const Device* device = find_device(name)) {
    t.kind = OutputTarget::Kind::device;
    t.serial = device->serial;
    std::string setting = environment(std::string(device->variable));
    if (setting.empty() && !device->follows.empty()) {
      device = find_device(device->follows);
      setting = environment(std::string(device->variable));
    }
    if (!setting.empty()) {
      if (setting[0] == '|') {
        t.kind = OutputTarget::Kind::command;
        t.path = setting.substr(1);
        if (t.path.find_first_not_of(" \t") == std::string::npos) throw Failure{failure_code::bad_file_name};
      } else if (setting.starts_with(print_queue_prefix)) {
        t.kind = OutputTarget::Kind::queue;
        t.path = setting.substr(print_queue_prefix.size());
      } else {
        t.path = setting;
      }
      return t;
    }
    if (device->queue_last && !exists(std::string(device->node)) && !exists(std::string(device->fallback))) {
      t.kind = OutputTarget::Kind::queue;
      return t;
    }
    t.path = default_node(*device);
    t.creatable = false;
    return t;
  }

  if (name.empty()) throw Failure{failure_code::bad_file_name};
  std::string path = name;
  t.names = LetterCase::ignored;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    char letter = static_cast<char>(path[0] & ~0x20);
    t.start = environment(std::string("BXQ_DRIVE_") + letter);
    if (t.start.empty()) throw Failure{failure_code::path_not_found};
    // The drive's folder is its root: A:NAME and A:\NAME are the same file.
    std::size_t rest = path.find_first_not_of("\\/", 2);
    path = rest == std::string::npos ? "." : path.substr(rest);
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  t.path = path;
  return t;
}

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
    if (id == id_of(file)) return true;
  return false;
}

SavedForm saved_form() {
  SavedForm form;
  struct stat here;
  if (::stat(".", &here) == 0) form.folder = id_of(here);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
  if (!dir) return form;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!same_ignoring_case(entry->d_name, form_file_name)) continue;
    int cwd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (cwd >= 0) note_form_entry(form, Place(cwd, entry->d_name));
  }
  return form;
}

Place output_place(const OutputTarget& target, const SavedForm& form, Access access) {
  Place place = locate(target.start, target.path, target.names, access);
  for (int links = 0;; ++links) {
    if (form.is_at(place)) throw Failure{failure_code::permission_denied};
    struct stat st;
    // Nothing there yet (or nothing that can be seen): the open creates it or reports why not.
    if (::fstatat(place.folder(), place.name().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return place;
    if (!S_ISLNK(st.st_mode)) {
      if (form.holds(st)) throw Failure{failure_code::permission_denied};
      return place;
    }
    if (links == longest_link_chain) throw Failure{failure_code_for(ELOOP, access), ELOOP};
    place = follow_link(place, access);
  }
}

bool inside_device_folder(int folder) {
  struct stat device_folder;
  if (::stat("/dev", &device_folder) != 0) return false;  // no device folder at all
  Place here(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC), "");
  for (int depth = 0; depth < deepest_folder; ++depth) {
    struct stat st;
    if (here.folder() < 0 || ::fstat(here.folder(), &st) != 0) return true;
    if (id_of(st) == id_of(device_folder)) return true;
    Place up(::openat(here.folder(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC), "");
    struct stat above;
    if (up.folder() < 0 || ::fstat(up.folder(), &above) != 0) return true;
    if (id_of(above) == id_of(st)) return false;  // the root
    here = std::move(up);
  }
  return true;
}
