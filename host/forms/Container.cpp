// What holds controls. Children are kept in z-order: the first child is the
// bottom one, each later child lies over the earlier ones. Windowless children
// are painted in that order and hit-tested in the reverse order.
#include "host/forms/Container.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/forms/TabOrder.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

namespace vitrelle::host {

void Container::AddChild(ControlRef child) {
  // Control::Site, the one caller, refuses a control that is sited already,
  // so the child cannot be in the list: no search, which keeps placing N
  // controls in one container linear in N.
  if (!child) return;
  children_.push_back(std::move(child));
  windowless_current_ = false;
  TabOrder::Changed();
}

void Container::RemoveChild(Control* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const ControlRef& c) { return c.get() == child; });
  if (it == children_.end()) return;
  if (walks_ > 0) removed_while_walking_.push_back(std::move(*it));
  children_.erase(it);
  windowless_current_ = false;
  TabOrder::Changed();
}

const std::vector<Control*>& Container::Windowless() const {
  if (!windowless_current_) {
    // A walk under way goes on over the old elements; the new list is made
    // in a vector of its own.
    if (walks_ > 0) walked_lists_.push_back(std::move(windowless_));
    windowless_.clear();
    for (const ControlRef& c : children_) {
      if (!c->IsWindowed()) windowless_.push_back(c.get());
    }
    windowless_current_ = true;
  }
  return windowless_;
}

Control* Container::WindowlessChildAt(platform::Point client_px) const {
  const std::vector<Control*>& windowless = Windowless();
  for (auto it = windowless.rbegin(); it != windowless.rend(); ++it) {
    Control* c = *it;
    if (c->IsWindowed() || !c->Visible() || !c->Enabled()) continue;
    if (c->HitTest(client_px)) return c;
  }
  return nullptr;
}

struct Container::WalkScope {
  Container& container;
  explicit WalkScope(Container& c) : container(c) { ++container.walks_; }
  ~WalkScope() {
    if (--container.walks_ > 0) return;
    // Let go in this order: a child let go may remove children of its own.
    std::vector<ControlRef> removed = std::move(container.removed_while_walking_);
    container.walked_lists_.clear();
  }
};

void Container::PaintWindowlessChildren(platform::HDC hdc) {
  // A painter may change the children (a constituent unsited, a window made
  // for one): the walk paints those of the list as the paint began.
  const std::vector<Control*>& windowless = Windowless();
  if (windowless.empty()) return;
  const WalkScope walk(*this);
  // Children next to each other that paint as one line each (a border's
  // lines) are drawn together, in order, on one opening of the DC.
  std::array<platform::LineDraw, 16> run;
  std::size_t in_run = 0;
  auto draw_run = [&] {
    if (in_run > 0) platform::DrawLines(hdc, {run.data(), in_run});
    in_run = 0;
  };
  Control* const* const end = windowless.data() + windowless.size();
  for (Control* const* it = windowless.data(); it != end; ++it) {
    Control* c = *it;
    if (c->IsWindowed() || !c->Visible()) continue;
    if (c->PaintsAsLine(&run[in_run])) {
      if (++in_run == run.size()) draw_run();
      continue;
    }
    draw_run();
    c->PaintWindowless(hdc);
  }
  draw_run();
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
