// The keyboard focus: one focused control per form (an intrinsic control, a
// constituent of a user control, or a user control's surface), and the tab
// order.
//
// Tab order: a depth-first walk of the form, each container's children taken
// by TabIndex (load order among equals). A user control contributes its
// constituents (walked the same way) when its TabStop is True, its surface
// when no constituent can take the focus, then the form's controls placed
// inside it. A stop is taken when it can take the focus now (visible, enabled,
// in visible, enabled containers) and its TabStop is True.
//
// A focus move raises, in this order: on the control losing the focus
// HandleLostFocus() and its "LostFocus" event; for each user control the
// focus leaves, innermost first, OnExitFocus() and "LostFocus" on it (its
// extender's handlers); for each user control the focus enters, outermost
// first, OnEnterFocus(); on the control gaining the focus HandleGotFocus()
// and its "GotFocus" event; then "GotFocus" on each user control entered,
// innermost first. A user control's surface taking the focus itself gets
// HandleGotFocus() (OnSurfaceGotFocus) and only the user-control level events.
// A LostFocus handler that takes the control about to get the focus off the
// form (unloads it) sends the focus to the first stop that takes it instead.
//
// Each form's tab order is kept (TabOrder) and made again only after a change
// that can alter it; a move finds its place in it at once and steps from
// there to the first stop that can take the focus.
#pragma once

#include <map>
#include <vector>

#include "host/forms/Control.h"
#include "host/forms/TabOrder.h"
#include "host/runtime/SmallList.h"

namespace vitrelle::host {

class Application;
class Form;
class UserControl;

class Focus {
 public:
  explicit Focus(Application& app) : app_(app) {}

  // The control with the keyboard focus on the form, or null.
  Control* Focused(const Form& form) const;
  // The form-level control holding the focus (a user control for a focused
  // constituent), or null.
  Control* FocusedFormControl(const Form& form) const;

  // Gives the focus to the control; a user control passes it to its first
  // constituent that can take it (its surface when none can). Raises 5 when
  // the control cannot take the focus.
  void MoveTo(Control& control);
  // Takes the focus away (LostFocus raised), leaving none on the form.
  void Clear(Form& form);
  // The first stop in tab order that can take the focus; false when none.
  bool FocusFirst(Form& form);
  // Tab / Shift+Tab: the next (previous) stop after the focused control,
  // wrapping around. False when there is no stop.
  bool Next(Form& form, bool backwards);
  // The stops of the form in tab order, whether or not they can take the
  // focus now.
  std::vector<Control*> TabStops(Form& form) const;

  // The focused control (or one it is inside) was hidden, disabled or is
  // going: the focus moves on to the next stop, or to none.
  void ControlStateChanged(Control& control);
  // The same for a control of that form (the form already found).
  void ControlStateChangedOn(Form& form);
  void ControlUnsiting(Control& control);
  // The form was shown or activated: the focused control keeps the focus if
  // it still can, else the first stop that can takes it.
  void Refocus(Form& form);
  // Forgets the form's focus without raising events (the form is unloading).
  void FormGone(const Form& form) {
    focused_.erase(&form);
    orders_.erase(&form);
  }

  // The chain from a control up to its form-level control: the control, the
  // user control it is a constituent of, and so on. Held in place for the
  // usual depths (a constituent, its user control, one or two round that).
  using ControlChain = SmallList<Control*, 4>;
  static ControlChain Chain(Control& control);

 private:
  void Walk(Form& form, Container& container, bool constituents_only, bool form_controls_only,
            std::vector<Control*>& out) const;
  // The form's tab order, made again when out of date.
  const TabOrder& OrderOf(Form& form) const;
  // The place in the order of the first control of the chain from control
  // up to its form-level control that is a stop; -1 when none is.
  static int PlaceOf(const TabOrder& order, Control& control);
  static int PlaceOf(const TabOrder& order, const ControlChain& chain);
  bool Takes(Control& stop) const;
  // The control that would receive the focus for a stop (a user control's
  // first focusable constituent), or null.
  Control* Resolve(Control& control) const;
  // from_chain: the chain of the focused control when the caller has made
  // it already (taken over; made here when null or another control's).
  void Move(Form& form, Control* to, ControlChain* from_chain = nullptr);
  // The next stop after from that can take the focus, skipping from and
  // everything inside going; none when there is none.
  void MoveOnFrom(Form& form, Control& from, Control* going);

  Application& app_;
  std::map<const Form*, ControlRef> focused_;
  mutable std::map<const Form*, TabOrder> orders_;
};

}  // namespace vitrelle::host
