// Running the type-library reader (tests/wine/TlbDump.cpp, a 64-bit Windows
// program that asks the platform's own loader) under Wine, for the tests
// that check a written file against that loader.
//
// The build names the reader and Wine (VITRELLE_TLBDUMP_EXE, VITRELLE_WINE:
// empty when the cross compiler or Wine is not installed) and the Wine
// prefix, a folder of the build tree that the first run makes. Runs take a
// lock beside the prefix, so that the run that makes it is alone. Wine runs
// headless: no display is passed on, and the installers of optional
// runtimes that a new prefix would offer are turned off.
//
// VITRELLE_REQUIRE_WINE() skips a test when the reader or Wine is missing,
// saying which, except on CI (CI set in the environment), where that fails.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vitrelle::testing {

// Why the reader cannot run here; empty when it can.
inline std::string WineMissing() {
  if (std::string(VITRELLE_TLBDUMP_EXE).empty()) {
    return "the MinGW-w64 cross compiler (x86_64-w64-mingw32-g++-posix) was not found when "
           "configuring, so the type-library reader was not built";
  }
  if (std::string(VITRELLE_WINE).empty()) return "Wine (wine) was not found when configuring";
  return {};
}

#define VITRELLE_REQUIRE_WINE()                                                                    \
  do {                                                                                             \
    const std::string missing_ = ::vitrelle::testing::WineMissing();                               \
    if (!missing_.empty()) {                                                                       \
      if (std::getenv("CI")) FAIL() << "CI runs the check of the platform's loader: " << missing_; \
      GTEST_SKIP() << missing_ << "; install the packages scripts/setup.sh lists";                 \
    }                                                                                              \
  } while (false)

struct ReaderRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads `tlb` through the platform's loader and returns what the reader
// printed (its JSON) and said. The `imports` (files of libraries `tlb`
// imports) are registered first: the loader looks an imported library up
// in the registry before it tries the file name the import gives, and
// registers what it found that way, so that a run would otherwise find the
// libraries of an earlier one. The reader runs in the file's folder.
inline ReaderRun RunReader(const std::string& tlb, const std::vector<std::string>& imports = {}) {
  const std::string prefix = VITRELLE_WINE_PREFIX;
  const std::string out_path = tlb + ".dump.json", err_path = tlb + ".dump.err";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name.rfind("WINE", 0) != 0) {
      env.push_back(var);
    }
  }
  env.push_back("WINEPREFIX=" + prefix);
  env.push_back("WINEDEBUG=-all");
  env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
  std::vector<char*> envp;
  for (std::string& var : env) envp.push_back(var.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {VITRELLE_WINE, VITRELLE_TLBDUMP_EXE, tlb};
  args.insert(args.end(), imports.begin(), imports.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string folder = std::filesystem::path(tlb).parent_path().string();
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  ReaderRun run;
  const int lock = open((prefix + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock >= 0) flock(lock, LOCK_EX);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  if (lock >= 0) close(lock);
  posix_spawn_file_actions_destroy(&files);
  run.out = ReadAll(out_path);
  run.err = ReadAll(err_path);
  return run;
}

}  // namespace vitrelle::testing
