/*
 * Answers count, position and name lookups over the children of a user control's surface. Count
 * and Item both go through Items, which builds a fresh list on every call, so nothing is cached
 * and the check for a detached control sits in that one place.
 */
#include "host/forms/ControlCollection.h"

#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"

namespace vitrelle::host {

const MemberTable& ControlCollection::Members() const {
  static const MemberTable table = [] {
    using C = ControlCollection;
    MemberTable t("Controls");
    t.Add(ReadOnlyProp<C>("Count", DISPID_UNKNOWN, TypeRef{VarType::kLong, {}}, &C::Count));
    t.Add(Method<C>("Item", DISPID_VALUE, &C::Item, {{"Index", TypeRef{VarType::kEmpty, {}}}},
                    TypeRef{VarType::kObject, "Object"}, kFlagDefault));
    return t;
  }();
  return table;
}

std::vector<ObjectRef> ControlCollection::Items() const {
  if (!control_) Raise(kErrObjectVariableNotSet);
  std::vector<ObjectRef> out;
  Form* form = control_->FormOf();
  // A control that is on no form gives an empty list, not an error, so Count is 0 and Item raises
  // out of range.
  if (!form) return out;
  for (const ControlRef& child : control_->Children()) {
    if (form->IsFormControl(*child)) out.emplace_back(form->ObjectOf(*child));
  }
  return out;
}

std::int32_t ControlCollection::Count() const { return static_cast<std::int32_t>(Items().size()); }

ObjectRef ControlCollection::Item(const Variant& index) const {
  const std::vector<ObjectRef> items = Items();
  // A string is taken as a name, so "1" looks for a control named 1, not for the second item.
  if (index.Type() == VarType::kString) {
    const std::string name = index.ToString();
    for (const ObjectRef& item : items) {
      if (NameEquals(Form::ControlOf(item.get())->Name(), name)) return item;
    }
    Raise(kErrSubscriptOutOfRange);
  }
  const std::int32_t i = index.ToLong();
  // With three items 0 to 2 pass, while -1 and 3 raise; the sign is tested before the cast below,
  // which would turn -1 into a huge position.
  if (i < 0 || i >= static_cast<std::int32_t>(items.size())) Raise(kErrSubscriptOutOfRange);
  return items[static_cast<std::size_t>(i)];
}

}  // namespace vitrelle::host
