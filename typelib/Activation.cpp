/*
 * Turns a programmatic name into a control by way of the registry store. CreateByProgId passes the
 * identifier RegisteredClass finds to CreateControl, which goes through ClassFactory. The built-in
 * factory serves when there is no current desktop or no registration.
 */
#include "typelib/Activation.h"

#include <string>

#include "platform/Desktop.h"
#include "typelib/ClassFactory.h"
#include "typelib/RegistryKeys.h"

namespace vitrelle::typelib {

using platform::HKEY_CLASSES_ROOT;

std::optional<platform::GUID> RegisteredClass(platform::RegistryStore& store,
                                              std::string_view prog_id) {
  const std::optional<std::string> text =
      ReadString(store, HKEY_CLASSES_ROOT, std::string(prog_id) + "\\CLSID", "");
  platform::GUID clsid{};
  if (!text || !platform::GuidFromString(*text, &clsid)) return std::nullopt;
  if (!KeyExists(store, HKEY_CLASSES_ROOT,
                 "CLSID\\" + platform::GuidToString(clsid) + "\\InprocServer32"))
    return std::nullopt;
  return clsid;
}

host::ControlRef CreateControl(const platform::GUID& clsid) {
  platform::Ref<ClassFactory> factory = ClassFactory::For(clsid);
  if (!factory) return nullptr;
  void* made = nullptr;
  if (platform::FAILED(factory->CreateInstance(nullptr, platform::IID_IUnknown, &made)))
    return nullptr;
  // CreateInstance hands over one reference, which Adopt takes on; it passes an Object* as void*,
  // so the cast back must name that same type.
  platform::Ref<host::Object> object =
      platform::Ref<host::Object>::Adopt(static_cast<host::Object*>(made));
  // An EnumClass object is no Control: the cast gives null.
  return host::ControlRef(dynamic_cast<host::Control*>(object.get()));
}

host::ControlRef CreateByProgId(std::string_view prog_id,
                                const host::ControlRegistry::Factory& built_in) {
  if (platform::Desktop* desktop = platform::Desktop::CurrentOrNull()) {
    // A registered name is settled here: when CreateControl gives null, so does this, without
    // trying built_in.
    if (std::optional<platform::GUID> clsid = RegisteredClass(desktop->registry(), prog_id))
      return CreateControl(*clsid);
  }
  return built_in();
}

}  // namespace vitrelle::typelib
