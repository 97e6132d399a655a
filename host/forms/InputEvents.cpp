/*
 * Turns one input event into one raised event on the source object, with the name chosen from the
 * action. The values travel in an argument array that handlers may alter, and are read back into
 * the caller's event afterwards, so the caller must look at the event again once the call returns.
 * Click and DblClick carry no arguments and leave the event as it was.
 */
#include "host/forms/InputEvents.h"

#include "host/runtime/Variant.h"

namespace vitrelle::host {

void RaiseMouseEvent(Object& source, MouseEvent& e) {
  const char* name = nullptr;
  switch (e.action) {
    case MouseAction::kClick:
      source.RaiseEvent("Click");
      return;
    case MouseAction::kDblClick:
      source.RaiseEvent("DblClick");
      return;
    case MouseAction::kDown:
      name = "MouseDown";
      break;
    case MouseAction::kMove:
      name = "MouseMove";
      break;
    case MouseAction::kUp:
      name = "MouseUp";
      break;
  }
  EventArgs args = {Variant::Integer(e.button), Variant::Integer(e.shift), Variant::Single(e.x),
                    Variant::Single(e.y)};
  source.RaiseEvent(name, args);
  e.button = args[0].ToInteger();
  e.shift = args[1].ToInteger();
  e.x = args[2].ToSingle();
  e.y = args[3].ToSingle();
}

void RaiseKeyEvent(Object& source, KeyEvent& e) {
  // A press carries the character alone; key_code and shift stay untouched.
  if (e.action == KeyAction::kPress) {
    EventArgs args = {Variant::Integer(e.key_ascii)};
    source.RaiseEvent("KeyPress", args);
    e.key_ascii = args[0].ToInteger();
    return;
  }
  EventArgs args = {Variant::Integer(e.key_code), Variant::Integer(e.shift)};
  source.RaiseEvent(e.action == KeyAction::kDown ? "KeyDown" : "KeyUp", args);
  e.key_code = args[0].ToInteger();
  e.shift = args[1].ToInteger();
}

}  // namespace vitrelle::host
