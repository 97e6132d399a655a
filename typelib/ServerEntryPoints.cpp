/*
 * Wraps the library's class-object, unload, registration and bitmap functions in C entry points
 * that report failure as an HRESULT. Registering and unregistering both go through OnRegistry,
 * which picks the store and hands it to a short step. Registering first needs the module's path,
 * so that is found before a store is chosen.
 */
#include "typelib/ServerEntryPoints.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Desktop.h"
#include "platform/RegistryStore.h"
#include "typelib/SelfRegistration.h"
#include "typelib/Server.h"
#include "typelib/ToolboxBitmaps.h"

namespace vitrelle::typelib {

using platform::HRESULT;

std::string ThisModulePath() {
  Dl_info info{};
  // The address of a function defined here makes dladdr report the module holding this code; an
  // empty result means it found none.
  if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
  // When the path cannot be resolved, the loader's own name for the file is kept, which may be
  // relative.
  return ec ? std::string(info.dli_fname) : path.string();
}

namespace {

// Runs the step on the registry store to use; SELFREG_E_CLASS when there is
// none or the step throws.
template <typename Step>
HRESULT OnRegistry(Step step) noexcept {
  try {
    // This store is borrowed from the desktop; the one opened below is owned here and closes after
    // the step returns.
    if (platform::Desktop* desktop = platform::Desktop::CurrentOrNull())
      return step(desktop->registry());
    const std::string path = platform::RegistryFilePath();
    if (path.empty()) return platform::SELFREG_E_CLASS;
    std::unique_ptr<platform::RegistryStore> store = platform::RegistryStore::Open(path);
    return step(*store);
  } catch (const std::exception&) {
    return platform::SELFREG_E_CLASS;
  }
}

}  // namespace

}  // namespace vitrelle::typelib

using namespace vitrelle;

extern "C" {

platform::HRESULT DllGetClassObject(const platform::GUID* clsid, const platform::GUID* iid,
                                    void** out) {
  if (!clsid || !iid || !out) return platform::E_POINTER;
  try {
    return typelib::GetClassObject(*clsid, *iid, out);
  } catch (const std::exception&) {
    *out = nullptr;
    return platform::E_UNEXPECTED;
  }
}

platform::HRESULT DllCanUnloadNow() { return typelib::CanUnloadNow(); }

platform::HRESULT DllRegisterServer() {
  const std::string module = typelib::ThisModulePath();
  if (module.empty()) return platform::SELFREG_E_CLASS;
  // Capturing by reference works because the step runs before OnRegistry returns.
  return typelib::OnRegistry(
      [&](platform::RegistryStore& store) { return typelib::RegisterServer(store, module); });
}

platform::HRESULT DllUnregisterServer() {
  return typelib::OnRegistry(
      [](platform::RegistryStore& store) { return typelib::UnregisterServer(store); });
}

platform::HRESULT DllGetBitmapResource(std::uint32_t id, const std::uint8_t** data,
                                       std::uint32_t* size) {
  if (!data || !size) return platform::E_POINTER;
  // An id above 0x7FFFFFFF reaches the lookup as a negative number.
  const std::span<const std::uint8_t> bytes = typelib::BitmapResource(static_cast<int>(id));
  // On this path neither output is written.
  if (bytes.empty()) return platform::E_INVALIDARG;
  *data = bytes.data();
  *size = static_cast<std::uint32_t>(bytes.size());
  return platform::S_OK;
}

}  // extern "C"
