#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/start_signals.h"

extern char** environ;

namespace {

// Holds the spawn attributes and file actions for the time of one start.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  SpawnSetup() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Our environment with `settings` (NAME=value) in place of the variables of their names.
std::vector<char*> environment_with(std::vector<std::string>& settings) {
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view variable(*e);
    std::string_view name = variable.substr(0, variable.find('='));
    bool replaced = false;
    for (const std::string& s : settings)
      if (s.size() > name.size() && s.compare(0, name.size(), name) == 0 && s[name.size()] == '=') replaced = true;
    if (!replaced) envp.push_back(*e);
  }
  for (std::string& s : settings) envp.push_back(s.data());
  envp.push_back(nullptr);
  return envp;
}

}  // namespace

int start_child(const ChildStart& how, pid_t& pid) {
  SpawnSetup setup;
  sigset_t defaults, none;
  sigfillset(&defaults);
  for (int s = 1; s < NSIG; ++s)
    if (ignored_at_start(s)) sigdelset(&defaults, s);
  sigemptyset(&none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  if (how.own_session) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&setup.attr, flags);
  if (how.input >= 0) posix_spawn_file_actions_adddup2(&setup.actions, how.input, STDIN_FILENO);
  if (how.quiet) posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (how.error_output >= 0)
    posix_spawn_file_actions_adddup2(&setup.actions, how.error_output, STDERR_FILENO);
  else if (how.quiet)
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = how.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings = how.settings;
  std::vector<char*> envp = environment_with(settings);
  return posix_spawnp(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), envp.data());
}

int wait_for_child(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}
