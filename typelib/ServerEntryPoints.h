// The C entry points of the library as an in-process server, exported by
// its shared library (libvitrelle.so) and callable in a program that links
// the library statically too:
//
//   DllGetClassObject(clsid, iid, out)  the class object (Server.h)
//   DllCanUnloadNow()                   S_OK when nothing of the library is alive
//   DllRegisterServer()                 writes the registration (SelfRegistration.h)
//   DllUnregisterServer()               takes it out
//   DllGetBitmapResource(id, data, size)  a bitmap resource (ToolboxBitmaps.h):
//                                       S_OK with the bytes, which live as long
//                                       as the module; E_INVALIDARG for another
//                                       number; E_POINTER for a null out
//
// Registration works on the registry store of the current desktop when the
// calling program has one, else on the store's file (RegistryFilePath():
// $VITRELLE_REGISTRY, then the user's configuration directory), opened for
// the call; no file to use, or one that does not load, is SELFREG_E_CLASS.
// The module path registered is this module's own file, as the dynamic
// loader knows it (the program's, when the library is linked statically).
// No entry point lets an exception out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Ole.h"

extern "C" {

vitrelle::platform::HRESULT DllGetClassObject(const vitrelle::platform::GUID* clsid,
                                              const vitrelle::platform::GUID* iid, void** out);
vitrelle::platform::HRESULT DllCanUnloadNow();
vitrelle::platform::HRESULT DllRegisterServer();
vitrelle::platform::HRESULT DllUnregisterServer();
vitrelle::platform::HRESULT DllGetBitmapResource(std::uint32_t id, const std::uint8_t** data,
                                                 std::uint32_t* size);
}

namespace vitrelle::typelib {

// The file of the module these entry points are in.
std::string ThisModulePath();

}  // namespace vitrelle::typelib
