// The in-process server: the library's class objects by class identifier,
// and whether the module that holds the library may be unloaded. The C entry
// points of the shared library (ServerEntryPoints.cpp: DllGetClassObject,
// DllCanUnloadNow, DllRegisterServer, DllUnregisterServer) call these.
#pragma once

#include "platform/Ole.h"

namespace vitrelle::typelib {

// The class object of the class, by the interface asked for (IUnknown or
// IID_IClassFactory, as a ClassFactory*, with one reference for the caller).
// CLASS_E_CLASSNOTAVAILABLE for an identifier no class of the library has;
// E_NOINTERFACE for another interface; E_POINTER for a null out.
platform::HRESULT GetClassObject(const platform::GUID& clsid, platform::REFIID iid, void** out);

// S_OK when no object of the library is alive (core::LibraryObject) and no
// lock is held (ClassFactory::LockServer); S_FALSE otherwise.
platform::HRESULT CanUnloadNow();

// The locks held; LockServerCount adds one (+1) or takes one away (-1),
// and returns false, changing nothing, when asked to take away a lock that
// is not held.
int ServerLocks();
bool LockServerCount(int delta);

}  // namespace vitrelle::typelib
