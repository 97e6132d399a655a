// The focus moved by the Up and Down arrows of a control: to the control of
// the same container with the nearest higher (Down) or lower (Up) tab index,
// or, when there is none, round to the lowest (highest) one there.
//
// The walk goes through the form's Controls collection, in its order, and
// reads each control's members by name, as the form's own code would:
//   - a control with the walker's own Name is skipped, which skips the walker
//     and every other element of its control array;
//   - a control whose TabStop cannot be read (a label, a line, a shape, a
//     timer) is skipped; its TabStop value does not matter;
//   - a control is in the same container when, for a walker placed on the
//     form, its container is a form, and otherwise when its container's Name
//     is the walker's container's Name;
//   - only tab indices strictly between -30000 and 30000 are chosen.
// It works at run time only, and every read or call that fails is ignored:
// a control that cannot be read is passed over, a focus that cannot be
// given (a disabled or invisible target) stays where it is.
#pragma once

namespace vitrelle::host {
class UserControl;
}

namespace vitrelle::slider {

enum class TabDirection { kNext, kPrevious };

void FocusTabNeighbour(host::UserControl& control, TabDirection direction);

}  // namespace vitrelle::slider
