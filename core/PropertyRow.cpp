/*
 * Carries one property's value between a control and a property bag through the stored load_ and
 * value_ callables. Both directions ask for the default on each call, so a computed one follows
 * the control's current state.
 */
#include "core/PropertyRow.h"

#include "core/CleraControl.h"
#include "host/forms/Ambient.h"

namespace vitrelle::core {

// The key is copied first and moved second; members initialize in declaration order, so read_key_
// must stay declared before write_key_.
Saved::Saved(std::string key, host::Variant default_value)
    : read_key_(key),
      write_key_(std::move(key)),
      default_([value = std::move(default_value)](CleraControl&) { return value; }) {}

Saved::Saved(std::string key, Default default_value)
    : read_key_(key), write_key_(std::move(key)), default_(std::move(default_value)) {}

Saved::Default Saved::AmbientDisplayName() {
  return [](CleraControl& c) { return host::Variant::String(c.Ambient().DisplayName()); };
}

// Replaces only the write key, and needs a temporary or moved object because it gives its contents
// away.
Saved Saved::WrittenAs(std::string write_key) && {
  write_key_ = std::move(write_key);
  return std::move(*this);
}

PropertyRow::PropertyRow(host::Member member, Saved saved, Load load, Value value)
    : member_(std::move(member)),
      saved_(std::move(saved)),
      load_(std::move(load)),
      value_(std::move(value)) {}

void PropertyRow::Read(CleraControl& control, const host::PropertyBag& bag) const {
  if (!saved_.IsSaved()) return;
  load_(control, bag.ReadProperty(saved_.ReadKey(), saved_.DefaultFor(control)));
}

void PropertyRow::Write(CleraControl& control, host::PropertyBag& bag) const {
  if (!saved_.IsSaved()) return;
  bag.WriteProperty(saved_.WriteKey(), value_(control), saved_.DefaultFor(control));
}

}  // namespace vitrelle::core
