// What the intrinsic container controls (Frame, PictureBox) share: a
// windowed intrinsic control that is also the Container of the controls
// placed inside it. Its window is the children's parent window, child
// positions are twips from its top left, and a child counts as visible and
// enabled only while this control and its own containers are.
//
// Subclasses paint through Paint(), and call PaintWindowlessChildren from it
// at the point where the children belong in their look.
#pragma once

#include "host/controls/IntrinsicControl.h"
#include "host/forms/Container.h"

namespace vitrelle::host {

class ContainerControl : public IntrinsicControl, public Container {
 public:
  void Site(Container* container) override;
  void HandleMouse(MouseEvent& e) override { RaiseMouseEvent(e); }
  bool HoldsControls() const override { return true; }

  // --- Container -------------------------------------------------------------
  Control* AsControl() override { return this; }
  platform::HWND ClientWindow() const override { return hWnd(); }
  Form* FormOf() override { return Control::FormOf(); }
  Form* FormOf() const { return Control::FormOf(); }
  Object* ContainerObject() override { return this; }
  MessageLoop& Loop() override;
  bool ContainerVisible() const override;
  bool ContainerEnabled() const override;

 protected:
  using IntrinsicControl::IntrinsicControl;

  virtual void Paint(platform::HDC hdc, const platform::Rect& client) = 0;
};

}  // namespace vitrelle::host
