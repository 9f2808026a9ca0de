#include "terminal/shell_command.h"

std::string shell_interpreter(const std::function<std::string(const std::string&)>& environment) {
  std::string comspec = environment("COMSPEC");
  if (!comspec.empty()) return comspec;
  std::string shell = environment("SHELL");
  if (!shell.empty()) return shell;
  return "/bin/sh";
}
