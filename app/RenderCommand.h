// vitrelle render: loads a form in run (or design) mode on a headless
// desktop, shows and activates it at clock 0, runs the clock for the wait,
// and writes the form's client area as a PNG (through a temporary file, so a
// failed run leaves no output file).
#pragma once

#include <string>

#include "app/HeadlessOptions.h"

namespace vitrelle::app {

struct RenderOptions {
  std::string form_path;
  std::string output_path;
  int wait_ms = 500;
  HeadlessOptions headless;
};

class RenderCommand {
 public:
  // Throws (FormFileError, HostError, std::runtime_error) on failure.
  static void Run(const RenderOptions& options);
};

}  // namespace vitrelle::app
