// CommandButton: a windowed push button with a caption (access key marked
// with '&').
//
// Click is raised by a press and release of the left button on the button,
// by Space (on its release), by Value = True, and by the form: Enter presses
// the form's Default button, Escape its Cancel button (Press). Making a
// button the Default (or the Cancel) button takes that role from every other
// button on its form.
//
// Enter presses the focused command button rather than the Default one, as
// the focused button acts as the form's default while it has the focus.
//
// Look: the button face (BackColor) in a raised 3-D edge; pushed, a shadow
// frame with the caption one pixel down and right; a black frame around the
// button Enter would press; the dotted focus rectangle inside the edge while
// focused.
//
// Events: Click, GotFocus, LostFocus, KeyDown, KeyPress, KeyUp, MouseDown,
// MouseMove, MouseUp.
#pragma once

#include "host/controls/ButtonControl.h"

namespace vitrelle::host {

class CommandButton : public ButtonControl {
 public:
  CommandButton();

  const MemberTable& Members() const override;

  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v);
  // Always False when read; writing True clicks the button.
  bool Value() const { return false; }
  void SetValue(bool v);

  // Enter presses the focused command button; while none has the focus, the
  // Default one (so only one button of a form answers true).
  bool IsDefaultButton() const override;
  bool IsCancelButton() const override { return cancel_; }
  void Press() override { OnActivate(); }
  void HandleGotFocus() override;
  void HandleLostFocus() override;

 protected:
  void OnActivate() override { RaiseEvent("Click"); }
  void Paint(platform::HDC hdc, const platform::Rect& client) override;

 private:
  // The other command buttons on this one's form.
  std::vector<CommandButton*> OthersOnForm() const;
  // Whether another command button of the form has the focus.
  bool OtherButtonFocused() const;
  // The default frame moves with the focus: repaint every button of the form.
  void InvalidateButtons();

  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace vitrelle::host
