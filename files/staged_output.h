#ifndef FILES_STAGED_OUTPUT_H
#define FILES_STAGED_OUTPUT_H
// A file of output that takes its name only once it is finished. It is written beside its
// target under a name of its own, created for this run alone, and at the commit synced and
// renamed into place; given up (on a failure, an end asked for by a signal, or by its owner),
// it is removed and the target stays as it was. A file that is there is never written, emptied
// or removed before the commit, and the saved form never at all, by any name. "-" is standard
// output, written as the bytes come: a pipe, a file or a device, never a terminal.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

#include "files/path_lookup.h"

class StagedOutput {
 public:
  // Judges `path` (a Linux path, taken exactly, whose links are followed; "-" for the
  // descriptor `standard_output`) and makes the file beside what it leads to. Raises 70 for
  // the saved form, 75 for what is not a regular file (with EISDIR for a folder; a terminal
  // for "-"), else the code of the failure.
  static StagedOutput open(const std::string& path, int standard_output = STDOUT_FILENO);

  StagedOutput(StagedOutput&& other) noexcept;
  StagedOutput& operator=(StagedOutput&&) = delete;
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;
  ~StagedOutput() { abandon(); }

  // Adds bytes. Raises the code of a failure; ends the program (ProgramEnd) once a signal
  // has asked for the end.
  void write(std::string_view bytes);
  // Syncs the file and puts it in the target's place: under the target's name, with the
  // permissions of the file it replaces (of a new file, as the umask gives them). Raises as
  // `write` does, and 70 when the name has come to hold the form since it was judged; the
  // target then stays as it was.
  void commit();
  // Gives the output up: the file made for it goes, and the target stays as it was.
  void abandon() noexcept;

 private:
  StagedOutput() = default;
  void put_in_place();

  int fd_ = -1;
  bool standard_output_ = false;
  bool regular_ = false;       // standard output that is a file, which is synced at the commit
  Place target_;               // the target's folder and its name there
  std::string temporary_;      // the name of the file made beside it; empty once it is gone
  FileId made_{};              // the file made, known by what it is
  bool committed_ = false;
};

#endif
