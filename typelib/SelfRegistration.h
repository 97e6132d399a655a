// Self-registration: the keys the library writes into the registry store so
// that hosts find its classes, and takes out again. All under
// HKEY_CLASSES_ROOT, every value a string:
//
//   Vitrelle.CleraCheck                      (default) "Vitrelle.CleraCheck"
//   Vitrelle.CleraCheck\CLSID                (default) "{class identifier}"
//   CLSID\{class}                            (default) "Vitrelle.CleraCheck"
//   CLSID\{class}\ProgID                     (default) "Vitrelle.CleraCheck"
//   CLSID\{class}\InprocServer32             (default) module path, ThreadingModel "Apartment"
//   CLSID\{class}\TypeLib                    (default) "{library identifier}"
//   CLSID\{class}\Version                    (default) "3.0"
//   CLSID\{class}\Control                    (a key without values: the class is a control)
//   CLSID\{class}\MiscStatus                 (default) "0"
//   CLSID\{class}\MiscStatus\1               (default) the misc status bits, in decimal
//   CLSID\{class}\ToolboxBitmap32            (default) "module path, 30003"
//   TypeLib\{library}\3.0                    (default) "Vitrelle"
//   TypeLib\{library}\3.0\0\win32            (default) the type library file beside
//                                            the module ("Vitrelle.tlb")
//   TypeLib\{library}\3.0\FLAGS              (default) "0"
//   TypeLib\{library}\3.0\HELPDIR            (default) the module's folder
//   TypeLib\{runtime}\1.0 ...                the same four for the runtime's library,
//                                            whose file ("VitrelleRuntime.tlb") comes along
//   Interface\{interface}                    (default) "_CleraCheck"
//   Interface\{interface}\TypeLib            (default) "{library identifier}", Version "3.0"
//
// for the five classes (EnumClass without the Control, MiscStatus and
// ToolboxBitmap32 keys) and the nine interfaces of the description.
//
// Registering first takes out what an earlier registration left, then
// writes the whole layout; when a write fails it takes out what it wrote
// and returns SELFREG_E_CLASS (SELFREG_E_TYPELIB for the type library's and
// the interfaces' keys). Unregistering deletes the trees it writes: each
// programmatic name's key only while it still names this library's class,
// the class, type library (the runtime's too) and interface keys by their
// identifiers, and the shared keys CLSID, TypeLib and Interface when that
// leaves them empty; it
// succeeds when nothing was registered. A store that cannot be changed (a
// read-only root, a file that cannot be written) gives SELFREG_E_CLASS.
#pragma once

#include <string>
#include <vector>

#include "platform/Ole.h"
#include "platform/RegistryStore.h"

namespace vitrelle::typelib {

// One value of the layout above (value_name "" is the default value), or,
// with key_only set, a key made without values.
struct RegistryEntry {
  std::string key;
  std::string value_name;
  std::string data;
  bool key_only = false;
};

// The layout for a module at the path, in the order it is written.
std::vector<RegistryEntry> RegistrationEntries(const std::string& module_path);

platform::HRESULT RegisterServer(platform::RegistryStore& store, const std::string& module_path);
platform::HRESULT UnregisterServer(platform::RegistryStore& store);

}  // namespace vitrelle::typelib
