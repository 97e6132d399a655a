// What holds controls: a form, a user control's surface, a Frame or a
// PictureBox. A container has a client window, keeps its children in z-order
// (load order; later ones on top), converts twips to pixels with the screen's
// twips per pixel (rounding to the nearest, halves to even), and paints its
// windowless children over its own background.
#pragma once

#include <string>
#include <vector>

#include "host/forms/Control.h"
#include "platform/Types.h"

namespace vitrelle::host {

class MessageLoop;

class Container {
 public:
  virtual ~Container() = default;

  // The container as a control (a user control's surface, a Frame, a
  // PictureBox), or null for a form: what dynamic_cast would give, asked at
  // every step up a chain of containers. A class that is both a Control and
  // a Container answers itself.
  virtual Control* AsControl() { return nullptr; }

  // The window whose client area holds the children's windows.
  virtual platform::HWND ClientWindow() const = 0;
  // The form this container is on (itself, for a form).
  virtual Form* FormOf() = 0;
  // The object a child sees as its Container (the form, the user control's
  // extender-side object, the Frame).
  virtual Object* ContainerObject() = 0;
  virtual MessageLoop& Loop() = 0;

  const std::vector<ControlRef>& Children() const { return children_; }
  // Appends a child that is not in the list yet (Control::Site makes sure).
  void AddChild(ControlRef child);
  void RemoveChild(Control* child);
  // The topmost windowless child under a client pixel point, or null.
  Control* WindowlessChildAt(platform::Point client_px) const;
  // Paints the windowless children (in z-order) onto the client DC.
  void PaintWindowlessChildren(platform::HDC hdc);

  // Twips <-> pixels for this container's screen.
  int TwipsPerPixelX() const;
  int TwipsPerPixelY() const;
  int TwipsToPixelsX(double twips) const;
  int TwipsToPixelsY(double twips) const;
  double PixelsToTwipsX(double px) const { return px * TwipsPerPixelX(); }
  double PixelsToTwipsY(double px) const { return px * TwipsPerPixelY(); }

  // Whether the container itself is visible and enabled (for focus rules).
  virtual bool ContainerVisible() const = 0;
  virtual bool ContainerEnabled() const = 0;

  // A child made its window: it leaves the windowless children.
  void ChildWindowMade() { windowless_current_ = false; }

 protected:
  std::vector<ControlRef> children_;

 private:
  // The windowless children in z-order, kept apart so that painting and
  // hit-testing them does not visit the windowed ones; made again after the
  // children change.
  const std::vector<Control*>& Windowless() const;
  mutable std::vector<Control*> windowless_;
  mutable bool windowless_current_ = false;

  // A paint walks the list as it was when the paint began, whatever its
  // painters do to the children, without copying it: while a walk is under
  // way (walks_ > 0) a list made again leaves the old one's elements where
  // they are (in walked_lists_), and a child removed stays alive (in
  // removed_while_walking_); both are let go when the last walk ends.
  struct WalkScope;
  int walks_ = 0;
  mutable std::vector<std::vector<Control*>> walked_lists_;
  std::vector<ControlRef> removed_while_walking_;
};

}  // namespace vitrelle::host
