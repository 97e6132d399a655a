// EnumClass: the library's one class that is no control. It publishes an
// empty default interface (_EnumClass); a host may create it, and the
// library's enumerations are published beside it. It is made through the
// class factory (ClassFactory.h) only.
#pragma once

#include "core/LibraryObjects.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/Object.h"

namespace vitrelle::typelib {

inline constexpr const char* kEnumClassProgId = "Vitrelle.EnumClass";

class EnumClass : public host::Object {
 public:
  static platform::Ref<EnumClass> Create();
  static const host::MemberTable& PublishedMembers();
  const host::MemberTable& Members() const override { return PublishedMembers(); }

 private:
  EnumClass() = default;
  ~EnumClass() override = default;

  core::LibraryObject alive_;
};

}  // namespace vitrelle::typelib
