/*
 * Registers or unregisters the library by loading it into this process and calling its own entry
 * point. Run settles the registry file, then the module path, puts the registry in the
 * environment, and only then loads the module and calls it. Module owns the loaded handle for that
 * one call, and its destructor also runs when the lookup or the call ends in an exception.
 */
#include "app/RegisterCommand.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/Ole.h"
#include "platform/RegistryStore.h"

namespace vitrelle::app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleName = "libvitrelle.so";

using EntryPoint = platform::HRESULT (*)();

const char* ResultName(platform::HRESULT hr) {
  switch (hr) {
    case platform::SELFREG_E_CLASS:
      return " (SELFREG_E_CLASS)";
    case platform::SELFREG_E_TYPELIB:
      return " (SELFREG_E_TYPELIB)";
    default:
      return "";
  }
}

// The module, loaded for the call and let go when it says it may be.
class Module {
 public:
  explicit Module(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    // Throwing here means the destructor never runs with a null handle.
    if (!handle_) throw std::runtime_error(fmt::format("cannot load {}: {}", path, dlerror()));
  }
  ~Module() {
    auto can_unload = reinterpret_cast<EntryPoint>(dlsym(handle_, "DllCanUnloadNow"));
    // A module without DllCanUnloadNow is closed; one that answers anything but S_OK keeps its
    // handle open.
    if (!can_unload || can_unload() == platform::S_OK) dlclose(handle_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  EntryPoint Find(const char* name, const std::string& path) const {
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle_, name));
    if (!entry) throw std::runtime_error(fmt::format("{} has no entry point {}", path, name));
    return entry;
  }

 private:
  void* handle_;
};

}  // namespace

std::string RegisterCommand::DefaultModulePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // From /build/app/vitrelle this is /build/app, so the second candidate below is
  // /build/libvitrelle.so.
  const fs::path dir = exe.parent_path();
  // Installed: <prefix>/bin/vitrelle and <prefix>/<libdir>/libvitrelle.so.
  for (const fs::path& candidate : {dir.parent_path() / VITRELLE_INSTALL_LIBDIR / kModuleName,
                                    dir.parent_path() / kModuleName}) {
    // With the error_code overload, a candidate that cannot be examined counts as missing instead
    // of throwing.
    if (fs::exists(candidate, ec)) return candidate.string();
  }
  return {};
}

void RegisterCommand::Run(const RegisterOptions& options, std::ostream& out) {
  const bool registering = options.action == RegisterOptions::Action::kRegister;
  const std::string registry = options.registry.value_or(platform::RegistryFilePath());
  if (registry.empty()) {
    throw std::runtime_error(
        "no registry file: give --registry FILE or set VITRELLE_REGISTRY (or HOME)");
  }
  const std::string module = options.module.value_or(DefaultModulePath());
  if (module.empty())
    throw std::runtime_error(fmt::format("cannot find {}: give --module FILE", kModuleName));
  // Replaces an inherited value, and comes before the load so that the module's initialisers see
  // it too.
  setenv("VITRELLE_REGISTRY", registry.c_str(), 1);
  const Module loaded(module);
  const char* name = registering ? "DllRegisterServer" : "DllUnregisterServer";
  const platform::HRESULT hr = loaded.Find(name, module)();
  if (platform::FAILED(hr)) {
    // The cast prints the code as unsigned hex, and the width of 10 counts the 0x: E_FAIL shows as
    // 0x80004005.
    throw std::runtime_error(fmt::format("{}: {} failed with {:#010x}{} (registry {})", module,
                                         name, static_cast<std::uint32_t>(hr), ResultName(hr),
                                         registry));
  }
  out << (registering ? "registered " : "unregistered ") << module
      << (registering ? " in " : " from ") << registry << '\n';
}

}  // namespace vitrelle::app
