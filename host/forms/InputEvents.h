// The one way a mouse or key input becomes the host's events on an object:
// MouseDown / MouseMove / MouseUp (Button, Shift, X, Y), Click and DblClick;
// KeyDown / KeyUp (KeyCode, Shift) and KeyPress (KeyAscii). The arguments
// are by reference: what the handlers change comes back in the event (a
// KeyAscii of 0 cancels a character, a KeyCode of 0 a key).
#pragma once

#include "host/forms/Control.h"
#include "host/runtime/Object.h"

namespace vitrelle::host {

void RaiseMouseEvent(Object& source, MouseEvent& e);
void RaiseKeyEvent(Object& source, KeyEvent& e);

}  // namespace vitrelle::host
