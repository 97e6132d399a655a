/*
 * Gives out the class object for an identifier and tells whether the library can be unloaded.
 * Unloading needs no living library object and no lock; ClassFactory::LockServer moves the lock
 * count through LockServerCount.
 */
#include "typelib/Server.h"

#include "core/LibraryObjects.h"
#include "typelib/ClassFactory.h"

namespace vitrelle::typelib {

namespace {

int locks = 0;

}  // namespace

platform::HRESULT GetClassObject(const platform::GUID& clsid, platform::REFIID iid, void** out) {
  if (!out) return platform::E_POINTER;
  *out = nullptr;
  platform::Ref<ClassFactory> factory = ClassFactory::For(clsid);
  if (!factory) return platform::CLASS_E_CLASSNOTAVAILABLE;
  // QueryInterface adds the caller's reference before the local one is dropped; when it refuses,
  // the factory goes on return.
  return factory->QueryInterface(iid, out);
}

platform::HRESULT CanUnloadNow() {
  return core::LibraryObject::Alive() == 0 && locks == 0 ? platform::S_OK : platform::S_FALSE;
}

int ServerLocks() { return locks; }

bool LockServerCount(int delta) {
  if (locks + delta < 0) return false;
  locks += delta;
  return true;
}

}  // namespace vitrelle::typelib
