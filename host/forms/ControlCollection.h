// The controls a user control's surface holds, as the host's code sees them:
// the surface's Controls collection. It lists the form's controls placed on
// the surface (a container control's children; not the control's own
// constituents), as the form lists them (a user control by its extender), in
// z-order, bottom first. It is a live view: each read sees the surface's
// children as they are then.
//
//   Count          read-only, the number of controls
//   Item(Index)    the default member: by position (0 for the first) or by
//                  name (case-insensitive; the first one of a control
//                  array); 9 (Subscript out of range) when there is none
//
// The user control owns its collection; once the control is gone, every
// read raises 91.
#pragma once

#include <cstdint>
#include <vector>

#include "host/runtime/Object.h"

namespace vitrelle::host {

class UserControl;

class ControlCollection : public Object {
 public:
  explicit ControlCollection(UserControl& control) : control_(&control) {}

  const MemberTable& Members() const override;

  std::int32_t Count() const;
  ObjectRef Item(const Variant& index) const;
  // The listed objects, in order.
  std::vector<ObjectRef> Items() const;

  // The control is going: later reads raise 91.
  void Detach() { control_ = nullptr; }

 private:
  UserControl* control_;
};

}  // namespace vitrelle::host
