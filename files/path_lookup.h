#ifndef FILES_PATH_LOOKUP_H
#define FILES_PATH_LOOKUP_H
// Walking a path folder by folder on open folder descriptors, so that the folder that is
// checked is the folder that is opened in. A name the user typed is looked up the way DOS
// sees a Linux folder: an entry of exactly that name is taken; otherwise the first entry in
// byte order that differs from it only in the case of ASCII letters; otherwise the name
// itself, so that a new file gets the name as typed.

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "platform/os_error.h"

// A file as the system knows it, whatever its names: its device and inode.
struct FileId {
  dev_t dev;
  ino_t ino;
  bool operator==(const FileId&) const = default;
};
inline FileId file_id_of(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// How the names on a path are matched with the entries of its folders.
enum class LetterCase {
  exact,    // Linux paths: settings, link texts, the batch checker's arguments
  ignored,  // names typed in the program, as DOS matches them
};

// The names between the slashes of `path`, in order; repeated slashes make no empty name.
std::vector<std::string> path_parts(const std::string& path);

// Whether two names are the same when the case of ASCII letters is ignored.
bool same_ignoring_case(std::string_view a, std::string_view b);

// An open folder (a path descriptor) and the name of an entry in it, which need not exist.
class Place {
 public:
  Place() = default;
  Place(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~Place();
  Place(Place&& other) noexcept;
  Place& operator=(Place&& other) noexcept;
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  int folder() const { return folder_; }
  const std::string& name() const { return name_; }
  // Hands the folder descriptor over to the caller.
  int release() {
    int fd = folder_;
    folder_ = -1;
    return fd;
  }

 private:
  int folder_ = -1;
  std::string name_;
};

// The entry of `folder` that `name` means when letter case is ignored (see above).
std::string dos_entry_name(int folder, const std::string& name);

// Where `path` leads: an absolute path from the root, a relative one from the folder
// `start` (AT_FDCWD for the current directory). Every folder on the way is opened in turn
// and the last name is left unopened; a path that ends in a slash names the folder itself
// ("."). Raises 76 for a folder on the path that does not exist or is not a folder (68 for a
// device's), else the code for what the system reported.
Place locate(int start, const std::string& path, LetterCase names, Access access);
// The same from the folder `start` given by its path, taken exactly (the current directory when empty).
Place locate(const std::string& start, const std::string& path, LetterCase names, Access access);

// Where the symbolic link at `place` points, as a place; raises the code for a link that
// cannot be read. With `link`, a path descriptor of that link (O_PATH | O_NOFOLLOW), the link
// is read through it, so that the link followed is the one that was looked at.
Place follow_link(const Place& place, Access access, int link = -1);

#endif
