#ifndef TERMINAL_SHELL_COMMAND_H
#define TERMINAL_SHELL_COMMAND_H
// Which command interpreter the shell key starts.

#include <functional>
#include <string>

// COMSPEC when it is set, otherwise the user's SHELL, otherwise /bin/sh.
std::string shell_interpreter(const std::function<std::string(const std::string&)>& environment);

#endif
