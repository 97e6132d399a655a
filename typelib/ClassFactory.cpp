/*
 * Finds the class an identifier names and makes its objects on request. For stores a maker
 * function in the factory; CreateInstance runs it and asks the new object for the interface
 * wanted. Control makers use BuiltInClasses, which has no routes, so making a control here does
 * not come back to CreateByProgId.
 */
#include "typelib/ClassFactory.h"

#include <string>

#include "core/ClassIds.h"
#include "host/files/ControlRegistry.h"
#include "typelib/EnumClass.h"
#include "typelib/LibraryClasses.h"
#include "typelib/Server.h"

namespace vitrelle::typelib {

using platform::HRESULT;

ClassFactory::ClassFactory(const platform::GUID& clsid, Make make)
    : clsid_(clsid), make_(std::move(make)) {}

platform::Ref<ClassFactory> ClassFactory::For(const platform::GUID& clsid) {
  // EnumClass is no control and so not in LibraryClasses; it needs its own branch.
  if (clsid == core::kClsidEnumClass) {
    return platform::Ref<ClassFactory>::Adopt(
        new ClassFactory(clsid, [] { return platform::Ref<host::Object>(EnumClass::Create()); }));
  }
  for (const LibraryClass& c : LibraryClasses()) {
    if (!(*c.clsid == clsid)) continue;
    return platform::Ref<ClassFactory>::Adopt(
        new ClassFactory(clsid, [prog_id = std::string(c.prog_id)] {
          return platform::Ref<host::Object>(BuiltInClasses().Create(prog_id));
        }));
  }
  return nullptr;
}

HRESULT ClassFactory::QueryInterface(platform::REFIID iid, void** out) {
  if (!out) return platform::E_POINTER;
  if (!(iid == platform::IID_IUnknown || iid == platform::IID_IClassFactory)) {
    *out = nullptr;
    return platform::E_NOINTERFACE;
  }
  AddRef();
  *out = this;
  return platform::S_OK;
}

HRESULT ClassFactory::CreateInstance(void* outer, platform::REFIID iid, void** out) {
  if (!out) return platform::E_POINTER;
  *out = nullptr;
  if (outer) return platform::CLASS_E_NOAGGREGATION;
  platform::Ref<host::Object> made = make_();
  if (!made) return platform::E_UNEXPECTED;
  // The caller's reference comes from QueryInterface; made drops its own on return, which ends the
  // object when the interface is refused.
  return made->QueryInterface(iid, out);
}

HRESULT ClassFactory::LockServer(platform::BOOL lock) {
  // FALSE at a count of zero would give -1, which LockServerCount refuses.
  return LockServerCount(lock ? 1 : -1) ? platform::S_OK : platform::E_UNEXPECTED;
}

}  // namespace vitrelle::typelib
