// PropertyRow: one property of a library control, declared once.
//
// The row carries what late binding and the type description need (the
// published name, type, flags, help string and the C++ accessors, as a
// host::Member) and what persistence needs (Saved: the key, the default
// passed to the bag, and the conversion, which is the C++ type of the
// accessors). A row without a Saved is not saved.
//
// Saving writes the getter's value as the plain Variant of its C++ type
// (Boolean for bool, Integer for int16_t, Long for int32_t and for the
// enumerations, the bits of a Long for an OLE_COLOR, Single, String, an
// object); reading converts the saved value, or the default when the key is
// missing, to the setter's C++ type and writes it through the setter, so
// every side effect of the write happens (layout, capture, notification).
//
// The dispatch identifier is not part of the row: the interface that lists
// the row gives it from the row's published index (PublishedInterface.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "host/runtime/MemberBinding.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/Variant.h"

namespace vitrelle::core {

class CleraControl;

// How a property is saved: read from `key`, written under `key` (or under
// another spelling, WrittenAs), with the default passed both ways.
class Saved {
 public:
  using Default = std::function<host::Variant(CleraControl&)>;

  Saved() = default;
  Saved(std::string key, host::Variant default_value);
  // A default computed when the property is read or saved (the ambient
  // display name, the ambient font).
  Saved(std::string key, Default default_value);
  // The default a caption is saved with: the ambient display name (the name
  // the host gave the instance).
  static Default AmbientDisplayName();

  // The key the property is written under when it differs from the one it
  // is read from (the bag matches keys without regard to case).
  Saved WrittenAs(std::string write_key) &&;

  bool IsSaved() const { return !read_key_.empty(); }
  const std::string& ReadKey() const { return read_key_; }
  const std::string& WriteKey() const { return write_key_; }
  host::Variant DefaultFor(CleraControl& control) const { return default_(control); }

 private:
  std::string read_key_;
  std::string write_key_;
  Default default_;
};

class PropertyRow {
 public:
  using Load = std::function<void(CleraControl&, const host::Variant&)>;
  using Value = std::function<host::Variant(CleraControl&)>;

  PropertyRow(host::Member member, Saved saved, Load load, Value value);

  const host::Member& Member() const { return member_; }
  const Saved& SavedForm() const { return saved_; }

  // The saved value, or the default, written through the setter. Does
  // nothing for a row that is not saved.
  void Read(CleraControl& control, const host::PropertyBag& bag) const;
  // The getter's value under the write key, with the default. Does nothing
  // for a row that is not saved.
  void Write(CleraControl& control, host::PropertyBag& bag) const;

 private:
  host::Member member_;
  Saved saved_;
  Load load_;
  Value value_;
};

namespace row_detail {

template <typename Self>
Self& As(CleraControl& control) {
  return dynamic_cast<Self&>(control);
}

template <typename Self, typename Get>
PropertyRow::Value ValueOf(Get get) {
  return [get](CleraControl& c) { return host::ToVariant(std::invoke(get, As<Self>(c))); };
}

template <typename Self, typename Put>
PropertyRow::Load LoadInto(Put put) {
  using T = std::decay_t<std::tuple_element_t<0, host::binding::ArgsOf<Put>>>;
  return [put](CleraControl& c, const host::Variant& v) {
    std::invoke(put, As<Self>(c), host::FromVariant<T>(v));
  };
}

}  // namespace row_detail

// A read-write property of Self (CleraControl or a control derived from it).
// get and put are member-function pointers or callables taking Self&.
template <typename Self, typename Get, typename Put>
PropertyRow Property(std::string name, host::TypeRef type, Get get, Put put, Saved saved = {},
                     std::uint32_t flags = host::kFlagNone, std::string help = {}) {
  host::Member m = host::Prop<Self>(std::move(name), host::DISPID_UNKNOWN, std::move(type), get,
                                    put, flags, std::move(help));
  return PropertyRow(std::move(m), std::move(saved), row_detail::LoadInto<Self>(put),
                     row_detail::ValueOf<Self>(get));
}

// A read-only property; never saved.
template <typename Self, typename Get>
PropertyRow ReadOnlyProperty(std::string name, host::TypeRef type, Get get,
                             std::uint32_t flags = host::kFlagNone, std::string help = {}) {
  host::Member m = host::ReadOnlyProp<Self>(std::move(name), host::DISPID_UNKNOWN, std::move(type),
                                            get, flags, std::move(help));
  return PropertyRow(std::move(m), Saved(), nullptr, row_detail::ValueOf<Self>(get));
}

}  // namespace vitrelle::core
