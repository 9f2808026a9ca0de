#ifndef TERMINAL_SHELL_STARTUP_H
#define TERMINAL_SHELL_STARTUP_H
// How the command interpreter of the shell key is started, so that it takes EXIT, in any
// letter case, as exit, which is what the screen tells the user to type: bash, a POSIX sh
// (dash) and zsh get a startup file of bxq's, which reads the user's own startup file as the
// shell itself would and then defines the words. The files are kept in a private folder of
// their own for the time of one shell. Any other interpreter, and any of these when the folder
// cannot be made, is started as named, with no argument.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/child_process.h"

// The interpreters whose startup bxq knows, by the name of the program.
enum class ShellKind : std::uint8_t {
  other,
  bash,   // reads the file that --rcfile names in place of ~/.bashrc
  posix,  // sh or dash: reads the file that ENV names
  zsh,    // reads .zshenv and .zshrc from the folder that ZDOTDIR names
};
ShellKind shell_kind(std::string_view interpreter);

class ShellStart {
 public:
  // Writes the startup files for `interpreter`, whose environment `environment` reads (TMPDIR
  // for the folder's place, and the user's ENV or ZDOTDIR, which the files set back).
  ShellStart(const std::string& interpreter, const std::function<std::string(const std::string&)>& environment);
  // Removes the folder and its files.
  ~ShellStart();
  ShellStart(const ShellStart&) = delete;
  ShellStart& operator=(const ShellStart&) = delete;

  // The program with its arguments and the settings of its environment.
  const ChildStart& child() const { return child_; }

 private:
  // Makes the private folder in `parent` and writes each file; false, with nothing left, when
  // it fails.
  bool write_files(const std::string& parent, std::initializer_list<std::pair<const char*, std::string>> files);

  std::string folder_;  // empty while none was made
  ChildStart child_;
};

#endif
