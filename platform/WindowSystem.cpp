#include "platform/WindowSystem.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/Screen.h"

namespace vitrelle::platform {

Rect Window::ClientRectInWindow() const {
  if (frame == WindowFrame::kNone) return {0, 0, rect.Width(), rect.Height()};
  Rect c{kFrameBorder, kFrameBorder + kCaptionHeight, rect.Width() - kFrameBorder,
         rect.Height() - kFrameBorder};
  c.right = std::max(c.right, c.left);
  c.bottom = std::max(c.bottom, c.top);
  return c;
}

WindowSystem::WindowSystem(Desktop& desktop) : desktop_(desktop) {}

WindowSystem::~WindowSystem() {
  // The desktop is going away: nothing to repaint, but owned regions go back
  // to the GDI table so that it is left consistent.
  for (auto& [h, w] : windows_) {
    if (w->region) desktop_.gdi().ReleaseWindowRegion(w->region);
  }
}

// --- lifetime ---------------------------------------------------------------

HWND WindowSystem::Create(const WindowDesc& desc) {
  Window* parent = nullptr;
  if (desc.parent != 0) {
    parent = Find(desc.parent);
    if (!parent) return 0;
  }
  auto w = std::make_unique<Window>();
  w->handle = MakeHandle(HandleKind::kWindow, next_serial_++);
  w->parent = desc.parent;
  w->rect = desc.rect;
  w->rect.right = std::max(w->rect.right, w->rect.left);
  w->rect.bottom = std::max(w->rect.bottom, w->rect.top);
  w->frame = desc.frame;
  w->visible = desc.visible;
  w->enabled = desc.enabled;
  w->title = desc.title;
  w->painter = desc.painter;
  w->stack_key = next_stack_key_++;
  w->opaque = desc.opaque;
  const HWND h = w->handle;
  const Window& created = *w;
  windows_.emplace(h, std::move(w));
  (parent ? parent->children : top_level_).push_back(h);
  Reindex(created);
  ++generation_;
  Damage(VisibleRegion(h));
  return h;
}

bool WindowSystem::Destroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return false;
  Damage(VisibleRegion(hwnd));
  LevelOf(*w).Remove(hwnd);
  std::vector<HWND>& siblings = SiblingsOf(*w);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  DestroyTree(hwnd);
  ++generation_;
  return true;
}

void WindowSystem::DestroyTree(HWND hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  std::unique_ptr<Window> w = std::move(it->second);
  window_cache_.Forget(hwnd);
  windows_.erase(it);
  for (HWND child : w->children) DestroyTree(child);
  if (w->region) desktop_.gdi().ReleaseWindowRegion(w->region);
}

Window* WindowSystem::FindInMap(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return nullptr;
  window_cache_.Put(hwnd, it->second.get());
  return it->second.get();
}

std::vector<HWND>& WindowSystem::SiblingsOf(const Window& w) {
  return w.parent ? Find(w.parent)->children : top_level_;
}

WindowIndex& WindowSystem::LevelOf(const Window& w) {
  return w.parent ? Find(w.parent)->shown_children : shown_top_level_;
}

void WindowSystem::Reindex(const Window& w) {
  if (w.visible) {
    LevelOf(w).Set(w.handle, w.rect, w.stack_key);
  } else {
    LevelOf(w).Remove(w.handle);
  }
}

void WindowSystem::Reshape(Window& w) {
  const RegionObject* obj = w.region ? desktop_.gdi().FindRegion(w.region) : nullptr;
  if (!obj) {
    w.shape.Clear();
    return;
  }
  w.shape = obj->region;
  w.shape.Intersect(Rect{0, 0, w.rect.Width(), w.rect.Height()});
}

void WindowSystem::Damage(const Region& area) { desktop_.compositor().Damage(area); }

// --- changes ----------------------------------------------------------------
// Each change damages what the window showed before united with what it shows
// after.

bool WindowSystem::SetVisible(HWND hwnd, bool visible, bool* was_visible) {
  Window* w = Find(hwnd);
  if (!w) return false;
  if (was_visible) *was_visible = w->visible;
  if (w->visible == visible) return true;
  // Hidden, the window shows nothing: what it shows while shown is the
  // whole area either way.
  // A window shown again with nothing changed since it was hidden shows
  // what it showed then.
  if (!visible) {
    Region area = VisibleRegion(hwnd);
    w->visible = false;
    Reindex(*w);
    ++generation_;
    Damage(area);
    last_hidden_.hwnd = hwnd;
    last_hidden_.generation = generation_;
    last_hidden_.area = std::move(area);
  } else {
    w->visible = true;
    Reindex(*w);
    const bool as_hidden = last_hidden_.hwnd == hwnd && last_hidden_.generation == generation_;
    ++generation_;
    Damage(as_hidden ? last_hidden_.area : VisibleRegion(hwnd));
    last_hidden_.hwnd = 0;
    last_hidden_.area = Region();
  }
  return true;
}

bool WindowSystem::SetEnabled(HWND hwnd, bool enabled, bool* was_enabled) {
  Window* w = Find(hwnd);
  if (!w) return false;
  if (was_enabled) *was_enabled = w->enabled;
  w->enabled = enabled;
  return true;
}

bool WindowSystem::Move(HWND hwnd, const Rect& rect) {
  Window* w = Find(hwnd);
  if (!w) return false;
  Rect r = rect;
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  if (r == w->rect) return true;
  Region area = VisibleRegion(hwnd);
  const bool resized = r.Width() != w->rect.Width() || r.Height() != w->rect.Height();
  w->rect = r;
  if (resized) Reshape(*w);
  Reindex(*w);
  ++generation_;
  ++layout_;
  area.Union(VisibleRegion(hwnd));
  Damage(area);
  return true;
}

bool WindowSystem::SetTitle(HWND hwnd, const std::string& title) {
  Window* w = Find(hwnd);
  if (!w) return false;
  if (w->title == title) return true;
  w->title = title;
  if (w->frame == WindowFrame::kFramed) {
    const Rect wr = WindowScreenRect(*w);
    Region caption(Rect{wr.left, SaturatingAdd(wr.top, kFrameBorder), wr.right,
                        SaturatingAdd(wr.top, kFrameBorder + kCaptionHeight)});
    caption.Intersect(VisibleRegion(hwnd));
    Damage(caption);
  }
  return true;
}

bool WindowSystem::SetPainter(HWND hwnd, Painter painter) {
  Window* w = Find(hwnd);
  if (!w) return false;
  w->painter = std::move(painter);
  w->opaque = false;
  Damage(VisibleClientRegion(hwnd));
  return true;
}

bool WindowSystem::BringToTop(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return false;
  std::vector<HWND>& siblings = SiblingsOf(*w);
  if (siblings.back() == hwnd) return true;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  siblings.push_back(hwnd);
  w->stack_key = next_stack_key_++;  // above every sibling's
  Reindex(*w);
  ++generation_;
  Damage(VisibleRegion(hwnd));
  return true;
}

bool WindowSystem::SetRegion(HWND hwnd, HRGN rgn) {
  Window* w = Find(hwnd);
  if (!w) return false;
  GdiObjects& gdi = desktop_.gdi();
  if (rgn != 0) {
    RegionObject* obj = gdi.FindRegion(rgn);
    if (!obj || (obj->owner != 0 && obj->owner != hwnd)) return false;
  }
  if (rgn == w->region) return true;
  Region area = VisibleRegion(hwnd);
  const HRGN old = w->region;
  w->region = rgn;
  ++generation_;
  if (rgn) gdi.FindRegion(rgn)->owner = hwnd;
  if (old) gdi.ReleaseWindowRegion(old);
  Reshape(*w);
  area.Union(VisibleRegion(hwnd));
  Damage(area);
  return true;
}

bool WindowSystem::Invalidate(HWND hwnd, const Rect* client_rect) {
  const Window* w = Find(hwnd);
  if (!w) return false;
  if (!w->visible) return true;  // hidden, it shows nothing to damage
  Region area = VisibleClientRegion(hwnd);
  if (client_rect) {
    const Rect c = ClientScreenRect(*w);
    area.Intersect(client_rect->Offset(c.left, c.top));
  }
  Damage(area);
  return true;
}

// --- geometry ---------------------------------------------------------------

bool WindowSystem::IsShown(HWND hwnd) const {
  for (const Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr) {
    if (!w->visible) return false;
  }
  return Find(hwnd) != nullptr;
}

void WindowSystem::PlaceOnScreen(const Window& w) const {
  Rect wr = w.rect;
  if (w.parent) {
    const Rect pc = ClientScreenRect(*Find(w.parent));
    wr = w.rect.Offset(pc.left, pc.top);
  }
  w.screen_rect = wr;
  w.client_screen_rect = w.ClientRectInWindow().Offset(wr.left, wr.top);
  w.screen_rects_layout = layout_;
}

Rect WindowSystem::WindowScreenRect(const Window& w) const {
  if (w.screen_rects_layout != layout_) PlaceOnScreen(w);
  return w.screen_rect;
}

Rect WindowSystem::ClientScreenRect(const Window& w) const {
  if (w.screen_rects_layout != layout_) PlaceOnScreen(w);
  return w.client_screen_rect;
}

void WindowSystem::IntersectShape(const Window& w, const Rect& window_screen_rect,
                                  Region* r) const {
  if (!w.region) return;
  // The kept shape is the region within the window's rectangle: the same as
  // the region for an area within that rectangle.
  const int dx = window_screen_rect.left, dy = window_screen_rect.top;
  if (r->RectCount() == 1 && r->Extents().Intersect(window_screen_rect) == window_screen_rect) {
    *r = w.shape;
    r->Translate(dx, dy);
    return;
  }
  if (dx == INT_MIN || dy == INT_MIN) {
    Region shape(w.shape);
    shape.Translate(dx, dy);
    r->Intersect(shape);
    return;
  }
  // The area goes to the shape, not the shape to the area: no copy of the
  // shape. What the moves drop lies beyond the int range in window
  // coordinates, outside any shape, or beyond it on the screen, where the
  // moved shape would have been dropped.
  r->Translate(-dx, -dy);
  r->Intersect(w.shape);
  r->Translate(dx, dy);
}

bool WindowSystem::ShapeContains(const Window& w, Point p) const {
  if (!Rect{0, 0, w.rect.Width(), w.rect.Height()}.Contains(p)) return false;
  if (!w.region) return true;
  RegionObject* obj = desktop_.gdi().FindRegion(w.region);
  return !obj || obj->region.Contains(p);
}

Region WindowSystem::VisibleRegion(HWND hwnd) const {
  // Where no window on the way up has a region, what shows is one rectangle:
  // the window's screen rectangle within every ancestor's client area, met in
  // one walk up (the screen rectangles are kept; see WindowScreenRect).
  const Window* w = Find(hwnd);
  if (!w) return Region();
  bool plain = true;
  Rect shows;
  for (const Window* a = w; a; a = a->parent ? Find(a->parent) : nullptr) {
    if (!a->visible) return Region();
    if (a->region) plain = false;
    if (plain) shows = a == w ? WindowScreenRect(*a) : shows.Intersect(ClientScreenRect(*a));
  }
  if (plain) return Region(shows.Intersect(desktop_.screen().Bounds()));
  if (!IsShown(hwnd)) return Region();
  const Rect wr = WindowScreenRect(*w);
  Region r(wr.Intersect(desktop_.screen().Bounds()));
  IntersectShape(*w, wr, &r);
  for (const Window* a = w->parent ? Find(w->parent) : nullptr; a && !r.IsEmpty();
       a = a->parent ? Find(a->parent) : nullptr) {
    r.Intersect(ClientScreenRect(*a));
    IntersectShape(*a, WindowScreenRect(*a), &r);
  }
  return r;
}

Region WindowSystem::VisibleClientRegion(HWND hwnd) const {
  Region r = VisibleRegion(hwnd);
  if (const Window* w = Find(hwnd); w && !r.IsEmpty()) r.Intersect(ClientScreenRect(*w));
  return r;
}

// --- hit-testing ------------------------------------------------------------
// Top-down: at each level the children are tried from the top of the z-order
// down. A window that is hidden, or disabled under kEnabledOnly, is skipped with
// its whole subtree; so is one whose shape (rectangle and region) misses the
// point. Children are tried only when the point is in their parent's client
// area; when none takes it, the parent does.

// The windows of a level are taken from its index: only those whose
// rectangle holds the point, top first; the others would be skipped anyway.

// Where the point or the client origin lies far out, saturating offsets part
// from plain arithmetic: every child is tried, as the rule has it.

HWND WindowSystem::HitTest(Point screen, HitTestFilter filter) const {
  const std::vector<HWND> tops = WindowIndex::IsNear(screen)
                                     ? shown_top_level_.Containing(screen)
                                     : std::vector<HWND>(top_level_.rbegin(), top_level_.rend());
  for (HWND top : tops) {
    if (HWND h = HitTestTree(*Find(top), screen, {0, 0}, filter)) return h;
  }
  return 0;
}

HWND WindowSystem::HitTestTree(const Window& w, Point screen, Point parent_client_origin,
                               HitTestFilter filter) const {
  if (!w.visible) return 0;
  if (filter == HitTestFilter::kEnabledOnly && !w.enabled) return 0;
  const Point origin{SaturatingAdd(parent_client_origin.x, w.rect.left),
                     SaturatingAdd(parent_client_origin.y, w.rect.top)};
  const Point local{SaturatingSub(screen.x, origin.x), SaturatingSub(screen.y, origin.y)};
  if (!ShapeContains(w, local)) return 0;
  const Rect client = w.ClientRectInWindow();
  if (client.Contains(local)) {
    const Point client_origin{SaturatingAdd(origin.x, client.left),
                              SaturatingAdd(origin.y, client.top)};
    const bool near = WindowIndex::IsNear(screen) && WindowIndex::IsNear(client_origin);
    const std::vector<HWND> children =
        near ? w.shown_children.Containing({screen.x - client_origin.x, screen.y - client_origin.y})
             : std::vector<HWND>(w.children.rbegin(), w.children.rend());
    for (HWND child : children) {
      if (HWND h = HitTestTree(*Find(child), screen, client_origin, filter)) return h;
    }
  }
  return w.handle;
}

// --- finding by place -------------------------------------------------------

namespace {

// The screen rectangle in the coordinates of a client area at origin: plain
// arithmetic, then brought into the int range (which keeps what any window
// rectangle meets).
Rect Localize(const Rect& screen_rect, Point origin) {
  const auto clamp = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {clamp(std::int64_t{screen_rect.left} - origin.x),
          clamp(std::int64_t{screen_rect.top} - origin.y),
          clamp(std::int64_t{screen_rect.right} - origin.x),
          clamp(std::int64_t{screen_rect.bottom} - origin.y)};
}

}  // namespace

std::vector<HWND> WindowSystem::ChildrenMeeting(const Window& w, const Rect& screen_rect) const {
  const Rect client = ClientScreenRect(w);
  return ChildrenMeeting(w, {client.left, client.top}, screen_rect);
}

std::vector<HWND> WindowSystem::ChildrenMeeting(const Window& w, Point client_origin,
                                                const Rect& screen_rect) const {
  return w.shown_children.Meeting(Localize(screen_rect, client_origin));
}

void WindowSystem::TopLevelMeeting(const Rect& screen_rect, std::vector<HWND>* out) const {
  shown_top_level_.Meeting(screen_rect, out);
}

}  // namespace vitrelle::platform
