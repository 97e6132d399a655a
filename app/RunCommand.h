// vitrelle run: runs a form live, in a window of the desktop the user sees,
// with the real mouse, keyboard and clock, until the window is closed or no
// form is shown any more. With --design the form is loaded in design mode:
// drawn, never activated, nothing captured.
//
// Without a display (neither DISPLAY nor WAYLAND_DISPLAY set, or SDL's video
// will not start), or in a build without SDL2, it fails with one line. With a
// trace file it writes there the lines a play run prints (events, focus
// moves, message boxes), as they happen; "-" is the standard output.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/HeadlessOptions.h"

namespace vitrelle::app {

struct RunOptions {
  std::string form_path;
  HeadlessOptions desktop;  // resolution, colour depth, and the desktop's size if given
  std::optional<std::string> trace_path;
};

class RunCommand {
 public:
  // Returns the exit status; throws (FormFileError, HostError,
  // std::runtime_error) on failure.
  static int Run(const RunOptions& options, std::ostream& out);
  // Whether this build can open a live window here now.
  static bool LiveAvailable();
};

}  // namespace vitrelle::app
