// vitrelle typelib: prints the published type description on standard
// output, as interface-definition style text, or as JSON with --json; with
// --tlb FILE it writes it as a binary type library file instead (and the
// runtime's library it imports beside it), printing the text or JSON only
// when --json is given too.
#pragma once

#include <ostream>
#include <string>

namespace vitrelle::app {

struct TypelibOptions {
  bool json = false;
  std::string tlb_path;  // empty: no file
};

class TypelibCommand {
 public:
  // Throws std::runtime_error naming a file that could not be written.
  static void Run(const TypelibOptions& options, std::ostream& out);
};

}  // namespace vitrelle::app
