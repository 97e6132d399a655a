/*
 * Starts programs and keeps track of them until their exit is collected. Start builds the spawn
 * settings and the argument array, and puts the pid of a started child in children_. The pid
 * leaves that list through Wait, which blocks for one child, or through ReapFinished, which polls
 * them all and discards their statuses. Start reaps first, so a caller that needs a child's exit
 * status calls Wait before the next Start.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

extern char** environ;

namespace vitrelle::platform {
namespace {

// posix_spawn's settings for one start, freed when the start is over.
struct SpawnSettings {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    posix_spawnattr_init(&attributes);
    // The child starts with no signal blocked and SIGPIPE at its default.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The mask and the default set take effect only with these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
};

// Directories usually carry the execute bit too, so the regular-file test keeps them out; stat
// follows links, so a link to a program passes.
bool Executable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ProcessLauncher::~ProcessLauncher() { ReapFinished(); }

ProcessStart ProcessLauncher::Start(const std::vector<std::string>& argv) {
  ReapFinished();
  if (argv.empty() || argv[0].empty()) return {EINVAL, 0};
  std::vector<char*> args;
  for (const std::string& a : argv) {
    // c_str() ends at the first zero, so such an argument would reach the program cut short.
    if (a.find('\0') != std::string::npos) return {EINVAL, 0};
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);
  SpawnSettings settings;
  pid_t pid = 0;
  // posix_spawnp reports a failed exec (no such program, not executable) as
  // its result.
  int rc =
      posix_spawnp(&pid, args[0], &settings.actions, &settings.attributes, args.data(), environ);
  if (rc != 0) return {rc, 0};
  children_.push_back(pid);
  return {0, pid};
}

int ProcessLauncher::Wait(int pid) {
  auto it = std::find(children_.begin(), children_.end(), pid);
  if (it == children_.end()) return -1;
  // Forgotten whatever the wait gives: once collected, the pid can be given to another process.
  children_.erase(it);
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void ProcessLauncher::ReapFinished() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    // waitpid gives 0 for a child still running, which stays listed; ECHILD means there is nothing
    // left to collect.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return Executable(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/bin:/usr/bin";  // as posix_spawnp searches
  std::size_t start = 0;
  while (true) {
    std::size_t end = dirs.find(':', start);
    std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry means the current directory: with PATH "/bin::/opt", "ls" is tried as
    // /bin/ls, ./ls, /opt/ls.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (Executable(candidate)) return candidate;
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

}  // namespace vitrelle::platform
