// vitrelle play: runs a form headless under a play script and prints the
// trace. The script is parsed whole before anything runs; then the form is
// loaded, shown and activated at clock 0 (in design mode, with --design:
// shown, never activated), and each command runs in turn,
// followed by the handling of pending messages. A command that fails prints
// its error line and the script goes on; Run returns how many failed.
#pragma once

#include <ostream>
#include <string>

#include "app/HeadlessOptions.h"

namespace vitrelle::app {

struct PlayOptions {
  std::string form_path;
  std::string script_path;
  HeadlessOptions headless;
};

class PlayCommand {
 public:
  // Returns the number of commands that failed while running. Throws
  // ScriptError when the script does not parse (nothing has run then),
  // std::runtime_error when the script cannot be read, FormFileError or
  // std::runtime_error when the form cannot be loaded.
  static int Run(const PlayOptions& options, std::ostream& trace);
};

}  // namespace vitrelle::app
