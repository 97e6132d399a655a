/*
 * Turns requests to open a document or run a program into process starts, reporting failure by
 * return value. ShellExecuteA turns away what the opener cannot take, then calls the current
 * desktop's service; the errno value that comes back is translated into a shell result code.
 */
#include "platform/Shell.h"

#include <cerrno>
#include <string_view>

#include "platform/Desktop.h"

namespace vitrelle::platform {

namespace {
bool LooksLikeAnOption(const std::string& text) { return !text.empty() && text.front() == '-'; }
bool Empty(const char* s) { return !s || !*s; }
}  // namespace

int DesktopShell::Open(const std::string& target, int show) {
  if (target.empty() || LooksLikeAnOption(target)) return EINVAL;
  return launcher_.Start({opener_, target}).error;
}

ProcessStart DesktopShell::Run(const std::vector<std::string>& argv, int show) {
  // Only argv[0] is checked for a leading '-'; later arguments may be options.
  if (argv.empty() || LooksLikeAnOption(argv[0])) return {EINVAL, 0};
  return launcher_.Start(argv);
}

HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile,
                        const char* lpParameters, const char* lpDirectory, int nShowCmd) {
  // The comparison is exact, so "Open" is refused as another verb.
  if (!Empty(lpOperation) && std::string_view(lpOperation) != "open") return SE_ERR_NOASSOC;
  if (!Empty(lpParameters) || !Empty(lpDirectory)) return SE_ERR_NOASSOC;
  if (Empty(lpFile)) return SE_ERR_FNF;
  switch (Desktop::Current().shell().Open(lpFile, nShowCmd)) {
    case 0:
      return kShellExecuteStarted;
    case ENOENT:
      return SE_ERR_NOASSOC;  // no opener
    case EACCES:
    case EPERM:
      return SE_ERR_ACCESSDENIED;
    case EINVAL:
      return SE_ERR_FNF;
    default:
      return SE_ERR_OOM;
  }
}

}  // namespace vitrelle::platform
