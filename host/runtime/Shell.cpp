/*
 * Starts a program through the current desktop's shell service, turning bad arguments and the
 * service's error numbers into host errors.
 */
#include "host/runtime/Shell.h"

#include <cerrno>

#include "host/runtime/HostError.h"
#include "platform/Desktop.h"
#include "platform/Shell.h"

namespace vitrelle::host {

double Shell(const std::string& path_name, std::int16_t window_style) {
  // 5 lies between the lowest and highest styles but is not one, so it is refused by itself.
  if (window_style < vbHide || window_style == 5 || window_style > vbMinimizedNoFocus ||
      path_name.empty()) {
    Raise(kErrInvalidProcedureCall);
  }
  platform::ProcessStart start =
      platform::Desktop::Current().shell().Run({path_name}, window_style);
  switch (start.error) {
    case 0:
      return start.pid;
    case ENOENT:
    case ENOTDIR:
      Raise(kErrFileNotFound);
    case EACCES:
    case EPERM:
      Raise(kErrPermissionDenied);
    default:
      Raise(kErrInvalidProcedureCall);
  }
}

}  // namespace vitrelle::host
