// The shell service: opening a document or an address with the desktop's
// opener, and starting a program.
//
// The desktop owns one (Desktop::shell()); DesktopShell is the real one and
// tests put a recording stand-in in its place. Both operations start a
// process with an argument vector (platform/Process.h): the opener gets the
// target as its one argument, a program gets its arguments as they were
// given. A target or a program name that begins with '-' is refused
// (EINVAL), so that no text can pass itself off as an option of the opener.
//
// ShellExecuteA acts on the current desktop's shell service.
#pragma once

#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Types.h"

namespace vitrelle::platform {

using HINSTANCE = HANDLE32;

// ShellExecuteA's results: above 32 when the operation was started.
inline constexpr HINSTANCE SE_ERR_FNF = 2;
inline constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
inline constexpr HINSTANCE SE_ERR_OOM = 8;
inline constexpr HINSTANCE SE_ERR_NOASSOC = 31;
inline constexpr HINSTANCE kShellExecuteStarted = 42;

class ShellService {
 public:
  virtual ~ShellService() = default;
  // Opens the target (a file, a directory, an address) with the desktop's
  // opener, in a window shown as `show` says (SW_SHOWNORMAL, ...). 0 when the
  // opener was started, else an errno value. Does not wait for the opener.
  virtual int Open(const std::string& target, int show) = 0;
  // Starts argv[0] with the arguments that follow. Does not wait for it.
  virtual ProcessStart Run(const std::vector<std::string>& argv, int show) = 0;
};

// xdg-open (or the opener given) for Open; the program itself for Run. The
// window style is the program's own business on this desktop.
class DesktopShell final : public ShellService {
 public:
  explicit DesktopShell(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  int Open(const std::string& target, int show) override;
  ProcessStart Run(const std::vector<std::string>& argv, int show) override;

 private:
  std::string opener_;
  ProcessLauncher launcher_;
};

// Opens lpFile with the verb "open" (or a null verb), through the desktop's
// shell service; lpParameters and lpDirectory must be null or empty (the
// opener takes one document and no working directory). Returns
// kShellExecuteStarted, or: SE_ERR_NOASSOC for another verb, parameters, a
// directory or no opener on this desktop; SE_ERR_FNF for no file; SE_ERR_ACCESSDENIED
// when the opener may not be run; SE_ERR_OOM when no process could be made.
HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int nShowCmd);

}  // namespace vitrelle::platform
