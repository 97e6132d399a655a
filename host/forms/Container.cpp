// What holds controls. Children are kept in z-order: the first child is the
// bottom one, each later child lies over the earlier ones. Windowless children
// are painted in that order and hit-tested in the reverse order.
#include "host/forms/Container.h"

#include <algorithm>
#include <cmath>

#include "platform/Desktop.h"
#include "platform/Screen.h"

namespace vitrelle::host {

void Container::AddChild(ControlRef child) {
  // Control::Site, the one caller, refuses a control that is sited already,
  // so the child cannot be in the list: no search, which keeps placing N
  // controls in one container linear in N.
  if (!child) return;
  children_.push_back(std::move(child));
}

void Container::RemoveChild(Control* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const ControlRef& c) { return c.get() == child; });
  if (it != children_.end()) children_.erase(it);
}

Control* Container::WindowlessChildAt(platform::Point client_px) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* c = it->get();
    if (c->IsWindowed() || !c->Visible() || !c->Enabled()) continue;
    if (c->HitTest(client_px)) return c;
  }
  return nullptr;
}

void Container::PaintWindowlessChildren(platform::HDC hdc) {
  // A painter may change the list (a label resizing itself); walk a copy.
  std::vector<ControlRef> children = children_;
  for (const ControlRef& c : children) {
    if (!c->IsWindowed() && c->Visible()) c->PaintWindowless(hdc);
  }
}

int Container::TwipsPerPixelX() const {
  return platform::Desktop::Current().screen().TwipsPerPixel();
}

int Container::TwipsPerPixelY() const { return TwipsPerPixelX(); }

int Container::TwipsToPixelsX(double twips) const {
  // The default rounding mode rounds halves to even, as the host does.
  return static_cast<int>(std::nearbyint(twips / TwipsPerPixelX()));
}

int Container::TwipsToPixelsY(double twips) const {
  return static_cast<int>(std::nearbyint(twips / TwipsPerPixelY()));
}

}  // namespace vitrelle::host
