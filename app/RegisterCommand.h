// vitrelle register / vitrelle unregister: loads the library's shared
// library (libvitrelle.so) as a module, the way a host's registration tool
// does, and calls its DllRegisterServer or DllUnregisterServer
// (typelib/ServerEntryPoints.h); the module registers its own file.
//
// The module: --module FILE, else the one beside this program (lib/ of the
// prefix it is installed in, or the build folder above app/). The registry
// store: --registry FILE, else the file of the setting
// (platform::RegistryFilePath()); the file chosen reaches the module in
// VITRELLE_REGISTRY, the setting it reads.
//
// Throws std::runtime_error, naming the module or the registry, when there
// is no registry file to use, the module does not load or lacks the entry
// point, or the entry point fails (with its result code).
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace vitrelle::app {

struct RegisterOptions {
  enum class Action { kRegister, kUnregister };
  Action action = Action::kRegister;
  std::optional<std::string> module;
  std::optional<std::string> registry;
};

class RegisterCommand {
 public:
  static void Run(const RegisterOptions& options, std::ostream& out);
  // The module used without --module ("" when none is found).
  static std::string DefaultModulePath();
};

}  // namespace vitrelle::app
