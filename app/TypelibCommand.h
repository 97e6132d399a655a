// vitrelle typelib: prints the published type description on standard
// output, as interface-definition style text, or as JSON with --json.
#pragma once

#include <ostream>

namespace vitrelle::app {

struct TypelibOptions {
  bool json = false;
};

class TypelibCommand {
 public:
  static void Run(const TypelibOptions& options, std::ostream& out);
};

}  // namespace vitrelle::app
