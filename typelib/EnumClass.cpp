/*
 * Creates EnumClass objects and describes them with one member table, built on the first call and
 * shared by every object.
 */
#include "typelib/EnumClass.h"

#include "core/ClassIds.h"

namespace vitrelle::typelib {

platform::Ref<EnumClass> EnumClass::Create() {
  return platform::Ref<EnumClass>::Adopt(new EnumClass());
}

const host::MemberTable& EnumClass::PublishedMembers() {
  static const host::MemberTable members("EnumClass", core::kIidEnumClass);
  return members;
}

}  // namespace vitrelle::typelib
