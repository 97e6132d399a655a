// Making a control from its programmatic name as a host does: through the
// registry store when the name is registered, by the built-in class when it
// is not.
//
// A name is registered when HKEY_CLASSES_ROOT\<name>\CLSID gives a class
// identifier and HKEY_CLASSES_ROOT\CLSID\{identifier}\InprocServer32
// exists. The class that identifier names is then made through its class
// factory (Server.h), whichever class the name is registered for; an
// identifier no class of this library has makes nothing. The classes are
// served by the copy of the library in this program: the module path the
// registration names is where hosts that load the library find it, not a
// module this program loads.
#pragma once

#include <optional>
#include <string_view>

#include "host/files/ControlRegistry.h"
#include "platform/Ole.h"
#include "platform/RegistryStore.h"

namespace vitrelle::typelib {

// The class registered under the programmatic name, or nullopt.
std::optional<platform::GUID> RegisteredClass(platform::RegistryStore& store,
                                              std::string_view prog_id);

// A new control of the class, made by its class factory; null for an
// identifier no control class of the library has.
host::ControlRef CreateControl(const platform::GUID& clsid);

// The control the name makes: through the current desktop's registry store
// when it registers the name, else through `built_in`.
host::ControlRef CreateByProgId(std::string_view prog_id,
                                const host::ControlRegistry::Factory& built_in);

}  // namespace vitrelle::typelib
