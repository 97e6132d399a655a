// vitrelle demo: runs the bundled demo form (demo.vform, found in the source
// tree's examples/ or the installed data directory). With a display and no
// -o it runs live in a window (as vitrelle run does). Headless, it renders the
// form to a PNG (demo.png unless -o says otherwise) and says where it wrote it.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace vitrelle::app {

struct DemoOptions {
  std::optional<std::string> output_path;
};

class DemoCommand {
 public:
  static void Run(const DemoOptions& options, std::ostream& out);
  // The demo form file: $VITRELLE_DATA_DIR/demo.vform when that variable is
  // set, else the source tree's, else the installed one.
  static std::string DemoFormPath();
};

}  // namespace vitrelle::app
