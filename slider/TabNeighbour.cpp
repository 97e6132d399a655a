#include "slider/TabNeighbour.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/forms/Ambient.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/Variant.h"

namespace vitrelle::slider {

namespace {

constexpr std::int32_t kNoBound = 30000;

// A late-bound read whose failure is ignored.
template <typename Read>
auto Try(Read&& read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const host::HostError&) {
    return std::nullopt;
  }
}

// Where the walker sits: its container by kind and name (not on a form, and
// no name, when the container cannot be read).
struct Home {
  bool on_form = false;
  std::string container_name;
};

Home HomeOf(host::Object& self) {
  Home home;
  const host::ObjectRef container =
      Try([&] { return self.Get("Container").ToObject(); }).value_or(nullptr);
  if (!container) return home;
  home.on_form = container->IsA("Form");
  home.container_name = Try([&] { return container->Get("Name").ToString(); }).value_or("");
  return home;
}

bool SameContainer(host::Object& control, const Home& home) {
  const std::optional<bool> same = Try([&] {
    const host::ObjectRef container = control.Get("Container").ToObject();
    if (!container) return false;
    if (home.on_form) return container->IsA("Form");
    return container->Get("Name").ToString() == home.container_name;
  });
  return same.value_or(false);
}

// The nearest candidate beyond the own tab index (next), and the one
// furthest round on the other side (wrap), in the direction's order.
struct Candidates {
  std::int32_t next_bound;
  std::int32_t wrap_bound;
  host::ObjectRef next;
  host::ObjectRef wrap;
};

}  // namespace

void FocusTabNeighbour(host::UserControl& control, TabDirection direction) {
  if (!control.Ambient().UserMode()) return;
  host::Form* form = control.Parent();
  if (!form) return;
  const host::ExtenderRef self = control.Extender();

  const Home home = HomeOf(*self);
  const std::string own_name = Try([&] { return self->Get("Name").ToString(); }).value_or("");
  const std::int32_t own_tab = Try([&] { return self->Get("TabIndex").ToLong(); }).value_or(0);

  const bool forward = direction == TabDirection::kNext;
  // "a is nearer than b" in the direction of the walk.
  const auto before = [forward](std::int32_t a, std::int32_t b) { return forward ? a < b : a > b; };
  const std::int32_t no_bound = forward ? kNoBound : -kNoBound;
  Candidates found{no_bound, no_bound, nullptr, nullptr};

  const std::vector<host::ObjectRef> controls = form->Controls();
  for (const host::ObjectRef& other : controls) {
    const std::optional<std::string> name = Try([&] { return other->Get("Name").ToString(); });
    if (name && *name == own_name) continue;
    if (!Try([&] { return other->Get("TabStop").ToBool(); })) continue;
    const std::optional<std::int32_t> tab = Try([&] { return other->Get("TabIndex").ToLong(); });
    if (!tab) continue;
    if (before(own_tab, *tab) && before(*tab, found.next_bound) && SameContainer(*other, home)) {
      found.next = other;
      found.next_bound = *tab;
    }
    if (before(*tab, own_tab) && before(*tab, found.wrap_bound) && SameContainer(*other, home)) {
      found.wrap = other;
      found.wrap_bound = *tab;
    }
  }

  host::ObjectRef target = found.next ? found.next : found.wrap;
  if (target) Try([&] { return target->Call("SetFocus"); });
}

}  // namespace vitrelle::slider
