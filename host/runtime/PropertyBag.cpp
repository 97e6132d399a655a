// Entries in the order written; at most one entry per key, keys compared
// without regard to case.
#include "host/runtime/PropertyBag.h"

#include <algorithm>

#include "host/runtime/MemberTable.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"

namespace vitrelle::host {
namespace {

// Nothing, or an empty picture: no object worth saving.
bool IsNoObject(const Variant& v) {
  if (v.IsNothing()) return true;
  if (!v.IsObject()) return false;
  // For any other kind of object the cast gives null, so a font, for example, counts as a real
  // object.
  const auto* picture = dynamic_cast<const StdPicture*>(v.ToObject().get());
  return picture && picture->IsEmpty();
}

// Identity is tried first, then content for two fonts or two pictures. A font against a picture
// passes neither pair of casts and is unequal.
bool SameObject(const ObjectRef& a, const ObjectRef& b) {
  if (a == b) return true;
  const auto* fa = dynamic_cast<const StdFont*>(a.get());
  const auto* fb = dynamic_cast<const StdFont*>(b.get());
  if (fa && fb) return fa->desc() == fb->desc();
  const auto* pa = dynamic_cast<const StdPicture*>(a.get());
  const auto* pb = dynamic_cast<const StdPicture*>(b.get());
  if (pa && pb) return pa->SamePixels(*pb);
  return false;
}

}  // namespace

bool EqualsDefault(const Variant& value, const Variant& default_value) {
  if (default_value.IsEmpty()) return value.IsEmpty() || IsNoObject(value);
  // Has to come before the object branch: an empty picture as the default must match Empty and
  // Nothing, which SameObject would call different.
  if (IsNoObject(default_value)) return value.IsEmpty() || IsNoObject(value);
  if (value.IsObject() || default_value.IsObject()) {
    // Nothing written over a default font is a difference, so it is saved and the font does not
    // come back on reading.
    if (!value.IsObject() || !default_value.IsObject() || IsNoObject(value)) return false;
    return SameObject(value.ToObject(), default_value.ToObject());
  }
  return value == default_value;
}

Variant PropertyBag::ReadProperty(std::string_view key, const Variant& default_value) const {
  // A saved Empty is returned as it is; the default stands in only for a missing key.
  for (const auto& [k, v] : entries_)
    if (NameEquals(k, key)) return v;
  return default_value;
}

void PropertyBag::WriteProperty(std::string_view key, const Variant& value,
                                const Variant& default_value) {
  // With a default of 0, writing 5 and then 0 must leave no entry, or the 5 would be read back.
  if (EqualsDefault(value, default_value)) {
    Remove(key);
    return;
  }
  Put(std::string(key), value);
}

bool PropertyBag::Has(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [key](const auto& e) { return NameEquals(e.first, key); });
}

void PropertyBag::Put(std::string key, Variant value) {
  for (auto& e : entries_) {
    if (NameEquals(e.first, key)) {
      e.first = std::move(key);
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

void PropertyBag::Remove(std::string_view key) {
  // Drops every match, including duplicates added through Append, where Put replaces only the
  // first.
  std::erase_if(entries_, [key](const auto& e) { return NameEquals(e.first, key); });
}

}  // namespace vitrelle::host
