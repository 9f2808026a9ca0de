#include "terminal/shell_startup.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/descriptor.h"

namespace {

// A text as one word of the shell, quoted so that nothing in it is expanded.
std::string shell_word(std::string_view text) {
  std::string word = "'";
  for (char c : text) {
    if (c == '\'')
      word += "'\\''";
    else
      word += c;
  }
  return word + "'";
}

// "exit" in each other letter case (EXIT, Exit, eXiT, ...), each a function that is exit.
std::string exit_in_any_case() {
  std::string text;
  for (int upper = 1; upper < 16; ++upper) {
    std::string word = "exit";
    for (std::size_t i = 0; i < word.size(); ++i)
      if (upper & (1 << i)) word[i] = static_cast<char>(word[i] - 'a' + 'A');
    text += word + "() { exit \"$@\"; }\n";
  }
  return text;
}

// A variable of the user's set back as it was: its value, or unset where it had none.
std::string set_back(const char* name, const std::string& value) {
  if (value.empty()) return std::string("unset ") + name + "\n";
  return std::string(name) + "=" + shell_word(value) + "\n";
}

// In place of ~/.bashrc, which it reads as bash would.
std::string bash_rc() {
  return "# The user's own ~/.bashrc, then EXIT in any letter case as exit.\n"
         "if [ -f ~/.bashrc ]; then . ~/.bashrc; fi\n" +
         exit_in_any_case();
}

// The ENV file. The user's ENV is set back first and its file read as the shell reads it: the
// name expanded (parameters, commands, arithmetic, as in a here-document), a file that is not
// there passed over.
std::string posix_env(const std::string& user_env) {
  return "# The user's own ENV file, then EXIT in any letter case as exit.\n" + set_back("ENV", user_env) +
         "if [ -n \"${ENV-}\" ]; then\n"
         "  eval \"IFS= read -r bxq_user_env <<bxq_end_of_env\n"
         "$ENV\n"
         "bxq_end_of_env\n"
         "\"\n"
         "  if [ -r \"$bxq_user_env\" ]; then . \"$bxq_user_env\"; fi\n"
         "  unset bxq_user_env\n"
         "fi\n" +
         exit_in_any_case();
}

// zsh reads .zshenv and then, interactive, .zshrc from ZDOTDIR, which leads here. The user's
// .zshenv is read with the user's ZDOTDIR (which it may change); then ZDOTDIR leads here once
// more, for the .zshrc below.
std::string zsh_env(const std::string& user_zdotdir) {
  return "# The user's own .zshenv, with the user's ZDOTDIR.\n"
         "bxq_startup=$ZDOTDIR\n" +
         set_back("ZDOTDIR", user_zdotdir) +
         "if [[ -f \"${ZDOTDIR:-$HOME}/.zshenv\" ]]; then source \"${ZDOTDIR:-$HOME}/.zshenv\"; fi\n"
         "bxq_user_zdotdir=${ZDOTDIR-}\n"
         "ZDOTDIR=$bxq_startup\n";
}

// The user's ZDOTDIR as the user's .zshenv left it, the user's own .zshrc, and the words.
std::string zsh_rc() {
  return "# The user's own .zshrc, with the user's ZDOTDIR, then EXIT in any letter case as exit.\n"
         "if [[ -n $bxq_user_zdotdir ]]; then ZDOTDIR=$bxq_user_zdotdir; else unset ZDOTDIR; fi\n"
         "unset bxq_startup bxq_user_zdotdir\n"
         "if [[ -f \"${ZDOTDIR:-$HOME}/.zshrc\" ]]; then source \"${ZDOTDIR:-$HOME}/.zshrc\"; fi\n" +
         exit_in_any_case();
}

// The folder in which the private folder is made: TMPDIR where it is an absolute path of
// plain characters (ENV is expanded by the shell that reads it, so nothing in it may be
// special), else /tmp.
std::string temp_folder(const std::string& tmpdir) {
  if (tmpdir.empty() || tmpdir[0] != '/') return "/tmp";
  for (char c : tmpdir) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 std::string_view("/._+-").find(c) != std::string_view::npos;
    if (!plain) return "/tmp";
  }
  return tmpdir;
}

}  // namespace

ShellKind shell_kind(std::string_view interpreter) {
  std::string_view name = interpreter.substr(interpreter.rfind('/') + 1);
  if (name == "bash") return ShellKind::bash;
  if (name == "sh" || name == "dash") return ShellKind::posix;
  if (name == "zsh") return ShellKind::zsh;
  return ShellKind::other;
}

ShellStart::ShellStart(const std::string& interpreter,
                       const std::function<std::string(const std::string&)>& environment) {
  child_.argv = {interpreter};
  std::string temp = temp_folder(environment("TMPDIR"));
  switch (shell_kind(interpreter)) {
    case ShellKind::other:
      break;
    case ShellKind::bash:
      if (write_files(temp, {{"bashrc", bash_rc()}})) child_.argv.insert(child_.argv.end(), {"--rcfile", folder_ + "/bashrc"});
      break;
    case ShellKind::posix:
      if (write_files(temp, {{"env", posix_env(environment("ENV"))}})) child_.settings = {"ENV=" + folder_ + "/env"};
      break;
    case ShellKind::zsh:
      if (write_files(temp, {{".zshenv", zsh_env(environment("ZDOTDIR"))}, {".zshrc", zsh_rc()}}))
        child_.settings = {"ZDOTDIR=" + folder_};
      break;
  }
}

ShellStart::~ShellStart() {
  if (folder_.empty()) return;
  // The folder is ours alone (mode 0700); whatever the shell left in it goes too, and links
  // are removed, not followed.
  std::error_code left_behind;
  std::filesystem::remove_all(folder_, left_behind);
}

bool ShellStart::write_files(const std::string& parent,
                             std::initializer_list<std::pair<const char*, std::string>> files) {
  std::string folder = parent + "/bxq-shell.XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return false;
  folder_ = folder;
  for (const auto& [name, text] : files) {
    std::string path = folder_ + "/" + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0 && write_all(fd, text) == 0;
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
      std::error_code left_behind;
      std::filesystem::remove_all(folder_, left_behind);
      folder_.clear();
      return false;
    }
  }
  return true;
}
