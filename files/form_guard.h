#ifndef FILES_FORM_GUARD_H
#define FILES_FORM_GUARD_H
// The guard that keeps output off the saved form, up to the open itself: the form known by
// what its files are, and an output opened only through what was judged not to be the form.

#include <span>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "files/path_lookup.h"
#include "platform/descriptor.h"
#include "platform/os_error.h"

// The saved form: the current directory, the files read as the form (known by what they are,
// from the moment they were opened), the files that its name in any letter case leads to now,
// and the places where links of that name point that hold nothing yet. None of it needs the
// folder to be listed.
struct SavedForm {
  using Id = FileId;
  Id folder{};
  std::vector<Id> files;
  std::vector<std::pair<Id, std::string>> link_ends;

  // Whether writing at `place` would write the form or create it.
  bool is_at(const Place& place) const;
  // Whether a file (as fstat reports it) is the form under another name.
  bool holds(const struct stat& file) const;
};
// The form as it stands now, with the files that were read as the form.
SavedForm saved_form(std::span<const FileId> read = {});

// Where an output path may lead to a file that is not there yet, which is then made.
enum class Creation {
  anywhere,               // a copy's file
  outside_device_folder,  // a device's setting: a file, never a node in the device folder
  never,                  // a device's default node, which is there or is not
};

// A path to write to, as its names are matched, and whether what it names may be made.
struct OutputPath {
  std::string path;
  std::string start;  // the folder a relative path begins in, taken exactly; empty: the current directory
  LetterCase names = LetterCase::exact;
  Creation creation = Creation::anywhere;
};

// The end of an output path as it stands, never a link.
struct OutputEnd {
  Place place;           // the folder of the end and its name there
  Descriptor file;       // a path descriptor (O_PATH) of what is there; none when nothing is
  struct stat status{};  // what `file` is
};
// Walks the path and follows each link at its end here, link by link; each step is
// judged on a path descriptor of the entry itself, and nothing is opened for more than its
// path, so that no FIFO or device can hold the walk. Raises 70 for the form, else the code of
// the failure.
OutputEnd output_end(const OutputPath& path, const SavedForm& form, Access access);

// An output opened, and what kind of access it is, which decides the code of its failures.
struct OpenedOutput {
  int fd = -1;
  Access access = Access::create;
};
// Opens the path for writing with `flags` (O_WRONLY and the rest; no O_CREAT or O_NOFOLLOW,
// which are its own). What is there is opened through the path descriptor it was judged on,
// so that no rename between the judging and the open can put another file, the form above
// all, in its place; the form is never opened for writing. Where nothing is, a file is made
// where the path allows it, never over one that appeared since. Raises 70 for the form, else
// the code of the failure.
OpenedOutput open_output_path(const OutputPath& path, const SavedForm& form, int flags);

// Whether a folder is the device folder /dev or lies below it, judged by the folders
// themselves and not by how the path was spelt. When that cannot be told, it counts as inside.
bool inside_device_folder(int folder);

#endif
