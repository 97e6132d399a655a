// Starting programs for the shell and mail services.
//
// A program is always started with an argument vector (posix_spawnp), never
// through a command interpreter: each argument reaches the program as it
// was given, whatever it holds (spaces, quotes, ';', '$(...)'), and no text
// can make another program run than argv[0] names. argv[0] is looked up on
// PATH when it holds no '/'. The child reads nothing (its standard input is
// /dev/null) and writes its standard output to our standard error, so that
// a trace on standard output stays ours.
//
// A launcher keeps the children it did not wait for and reaps those that
// have ended whenever it starts another one, and when it goes (without
// waiting for any).
#pragma once

#include <string>
#include <vector>

namespace vitrelle::platform {

struct ProcessStart {
  int error = 0;  // 0 when started, else an errno value (ENOENT, EACCES, EINVAL, ...)
  int pid = 0;
};

class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  ~ProcessLauncher();
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  // EINVAL for an empty vector or an argument holding a zero character.
  ProcessStart Start(const std::vector<std::string>& argv);
  // Waits for a child this launcher started; its exit status 0..255, or -1
  // when it was ended by a signal or is not a child of this launcher.
  int Wait(int pid);

 private:
  void ReapFinished();

  std::vector<int> children_;
};

// The file a program name would start: itself when it holds a '/', else the
// first executable regular file of that name in a directory of PATH; "" when
// there is none.
std::string FindProgram(const std::string& name);

}  // namespace vitrelle::platform
