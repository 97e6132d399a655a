/*
 * Keeps a group of option buttons exclusive and moves the focus among the controls of their form.
 * Each public routine gets the form from RunTimeForm and does nothing without one, then walks a
 * copy of its Controls, using the Try helpers for each property. Those turn a host error into an
 * empty result or a skipped step, so one control that lacks a property does not end the walk.
 */
#include "radio/OptionGroup.h"

#include <cstdint>
#include <optional>

#include "host/forms/Ambient.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/runtime/HostError.h"
#include "host/runtime/Object.h"
#include "host/runtime/Variant.h"
#include "radio/CleraRadio.h"

namespace vitrelle::radio {

namespace {

using host::Object;
using host::Variant;

// Start values for FocusBy's searches. Its comparisons are strict, so going forward a TabIndex of
// 30000 or more is never chosen.
constexpr int kNoNext = 30000;
constexpr int kNoPrevious = -30000;

// A property read by name, or nothing when it raises.
std::optional<Variant> TryGet(Object& object, std::string_view name) {
  try {
    return object.Get(name);
  } catch (const host::HostError&) {
    return std::nullopt;
  }
}

// A property write by name; one that raises is skipped.
void TrySet(Object& object, std::string_view name, const Variant& value) {
  try {
    object.Set(name, value);
  } catch (const host::HostError&) {  // NOLINT(bugprone-empty-catch): the write is skipped
  }
}

void TryFocus(Object& object) {
  try {
    object.Call("SetFocus");
  } catch (const host::HostError&) {  // NOLINT(bugprone-empty-catch): the focus stays
  }
}

// A value read and converted, or nothing when either raises.
template <typename Convert>
auto TryRead(Object& object, std::string_view name, Convert convert)
    -> std::optional<decltype(convert(Variant()))> {
  std::optional<Variant> v = TryGet(object, name);
  if (!v) return std::nullopt;
  // Conversion has its own catch because a property can be readable and still hold a value of the
  // wrong type.
  try {
    return convert(*v);
  } catch (const host::HostError&) {
    return std::nullopt;
  }
}

std::optional<int> TabIndexOf(Object& c) {
  return TryRead(c, "TabIndex", [](const Variant& v) { return int{v.ToInteger()}; });
}

// The object's container, or null when it cannot be read.
host::ObjectRef ContainerOf(Object& c) {
  return TryRead(c, "Container", [](const Variant& v) { return v.ToObject(); }).value_or(nullptr);
}

std::optional<std::string> ContainerName(Object& c) {
  host::ObjectRef container = ContainerOf(c);
  if (!container) return std::nullopt;
  return TryRead(*container, "Name", [](const Variant& v) { return v.ToString(); });
}

bool IsOption(const Object& c) { return c.IsA("CleraRadio") || c.IsA("OptionButton"); }

// Where X is, for keyboard movement: a form, or a container by its Name.
struct Place {
  bool on_form = false;
  std::optional<std::string> name;

  static Place Of(Object& c) {
    host::ObjectRef container = ContainerOf(c);
    Place p;
    p.on_form = container && container->IsA("Form");
    if (container)
      p.name = TryRead(*container, "Name", [](const Variant& v) { return v.ToString(); });
    return p;
  }
  // A read that fails counts as shared: the test's branch is taken.
  bool Shares(Object& c) const {
    const Place other = Of(c);
    if (on_form) return other.on_form;
    return !name || !other.name || *name == *other.name;
  }
};

}  // namespace

host::Form* OptionGroup::RunTimeForm() const {
  if (!radio_.Ambient().UserMode()) return nullptr;
  return radio_.Parent();
}

void OptionGroup::Update() {
  host::Form* form = RunTimeForm();
  // A radio that is not selected has nothing to enforce. This also ends the chain at once if
  // clearing a member runs that member's own Update.
  if (!form || !radio_.Value()) return;
  Object& x = *radio_.Extender();
  const std::optional<std::string> my_container = ContainerName(x);
  const std::string my_name =
      TryRead(x, "Name", [](const Variant& v) { return v.ToString(); }).value_or(std::string());
  const std::optional<int> my_index =
      TryRead(x, "Index", [](const Variant& v) { return int{v.ToInteger()}; });

  // A copy: clearing a member runs its code, which may change the list.
  const std::vector<host::ObjectRef> controls = form->Controls();
  for (const host::ObjectRef& ref : controls) {
    Object& c = *ref;
    const std::optional<std::string> container = ContainerName(c);
    // When X's container has no readable Name, my_container is empty and no control passes, so
    // nothing is written.
    if (!container || container != my_container) continue;
    if (!IsOption(c)) continue;
    const std::optional<std::string> name =
        TryRead(c, "Name", [](const Variant& v) { return v.ToString(); });
    bool is_x = false;
    // Members of a control array share a Name, so the Index settles it: with X as index 2, the
    // member with index 0 passes the name test but is not X, and is cleared. An unreadable Name or
    // Index counts as a match, which spares the control from being cleared.
    if (!name || *name == my_name) {
      if (my_index) {
        const std::optional<int> index =
            TryRead(c, "Index", [](const Variant& v) { return int{v.ToInteger()}; });
        is_x = !index || *index == *my_index;
      } else {
        is_x = true;
      }
    }
    if (is_x) {
      TrySet(c, "TabStop", Variant::Boolean(true));
    } else {
      // The tab stop is dropped before the value, so code that runs on clearing finds it already
      // False. If one write fails, the other is still tried.
      TrySet(c, "TabStop", Variant::Boolean(false));
      TrySet(c, "Value", Variant::Boolean(false));
    }
  }
}

void OptionGroup::FocusNextControl() { FocusBy(+1); }
void OptionGroup::FocusPreviousControl() { FocusBy(-1); }

// One scan serves both directions, because the before lambda flips its comparison for -1. Going
// forward from 2 with others at 0, 4 and 7, nearest becomes 4 and gets the focus; from 7 with
// others at 0, 2 and 4, nearest stays 30000 and wrap gives 0.
void OptionGroup::FocusBy(int direction) {
  host::Form* form = RunTimeForm();
  if (!form) return;
  Object& x = *radio_.Extender();
  const int my_tab = TabIndexOf(x).value_or(0);
  const Place place = Place::Of(x);
  // The nearest TabIndex beyond X's in the direction, and the farthest
  // behind it for the wrap-around; the sentinels stand for none.
  const int none = direction > 0 ? kNoNext : kNoPrevious;
  int nearest = none, wrap = none;
  host::ObjectRef nearest_control, wrap_control;
  auto before = [direction](int a, int b) { return direction > 0 ? a < b : a > b; };

  const std::vector<host::ObjectRef> controls = form->Controls();
  for (const host::ObjectRef& ref : controls) {
    Object& c = *ref;
    const std::optional<bool> enabled =
        TryRead(c, "Enabled", [](const Variant& v) { return v.ToBool(); });
    if (enabled && !*enabled) continue;
    // Having a TabStop is enough, whatever its value: Update sets it False on unselected members,
    // and the arrow keys must still reach them.
    if (!TryGet(c, "TabStop")) continue;
    const std::optional<int> tab = TabIndexOf(c);
    if (!tab) continue;
    // The strict comparisons leave out X itself, and among equal TabIndexes the first in Controls
    // wins.
    if (before(my_tab, *tab) && before(*tab, nearest) && place.Shares(c)) {
      nearest_control = ref;
      nearest = *tab;
    }
    if (before(*tab, my_tab) && before(*tab, wrap) && place.Shares(c)) {
      wrap_control = ref;
      wrap = *tab;
    }
  }
  if (nearest != none) {
    TryFocus(*nearest_control);
  } else if (wrap != none) {
    TryFocus(*wrap_control);
  }
}

void OptionGroup::ApplyStartupFocus() {
  host::Form* form = RunTimeForm();
  if (!form) return;
  Object& x = *radio_.Extender();
  const int my_tab = TabIndexOf(x).value_or(0);
  const std::optional<std::string> my_container = ContainerName(x);
  bool found = false;
  const std::vector<host::ObjectRef> controls = form->Controls();
  for (const host::ObjectRef& ref : controls) {
    Object& c = *ref;
    // An unreadable TabIndex counts as 0 too. The selected option looked for here may be X itself,
    // which then does not take the focus.
    if (my_tab == 0) {
      found = ContainerName(c) == my_container && IsOption(c) &&
              TryRead(c, "Value", [](const Variant& v) { return v.ToBool(); }).value_or(false);
    } else {
      const std::optional<int> tab = TabIndexOf(c);
      const bool tab_stop =
          TryRead(c, "TabStop", [](const Variant& v) { return v.ToBool(); }).value_or(false);
      // With X at 3, a control at 1 whose TabStop is True keeps X from taking the focus, whichever
      // container it is in. Unlike in FocusBy, the value of TabStop counts.
      found = tab && tab_stop && *tab < my_tab;
    }
    // Each pass sets found afresh, so without the break a later control would erase the hit.
    if (found) break;
  }
  if (!found) TryFocus(x);
}

}  // namespace vitrelle::radio
