// The class object of one of the library's five classes: what the server
// gives for a class identifier (Server.h, DllGetClassObject).
//
// CreateInstance makes a new object of the class, as the class's own code
// makes it: a control unsited (the host sites it by placing it on a form),
// or an EnumClass object; and hands it out by the interface asked for
// (IUnknown, IDispatch, or the class's default interface), with one
// reference for the caller, as an Object*. Any other interface gives
// E_NOINTERFACE, and the object made is let go again. Objects are not
// aggregated: a non-null outer object gives CLASS_E_NOAGGREGATION.
//
// LockServer(TRUE) keeps the server from being unloaded until a matching
// LockServer(FALSE); locks are counted for the library (Server.h), and
// LockServer(FALSE) without a lock held is E_UNEXPECTED.
// QueryInterface answers IUnknown and IID_IClassFactory, with the factory
// itself.
//
// The methods are virtual: a host that loaded the library as a module calls
// them through the object, into the module's code.
#pragma once

#include <functional>

#include "core/LibraryObjects.h"
#include "host/runtime/Object.h"
#include "platform/Ole.h"

namespace vitrelle::typelib {

class ClassFactory : public platform::RefCounted {
 public:
  // The factory of the class, or null for an identifier no class of the
  // library has.
  static platform::Ref<ClassFactory> For(const platform::GUID& clsid);

  virtual platform::HRESULT QueryInterface(platform::REFIID iid, void** out);
  virtual platform::HRESULT CreateInstance(void* outer, platform::REFIID iid, void** out);
  virtual platform::HRESULT LockServer(platform::BOOL lock);

  const platform::GUID& Clsid() const { return clsid_; }

 private:
  using Make = std::function<platform::Ref<host::Object>()>;
  ClassFactory(const platform::GUID& clsid, Make make);
  ~ClassFactory() override = default;

  platform::GUID clsid_;
  Make make_;
  core::LibraryObject alive_;
};

}  // namespace vitrelle::typelib
