#include "platform/Compositor.h"

#include <pixman.h>

#include <utility>
#include <vector>

#include "platform/Desktop.h"
#include "platform/FramePainter.h"
#include "platform/GdiObjects.h"
#include "platform/ImageWrites.h"
#include "platform/Screen.h"
#include "platform/SystemColors.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

// Marks the compositor busy for the length of a paint, and the painted
// desktop current so that painters' GDI calls reach it.
class PaintScope {
 public:
  PaintScope(Desktop& desktop, bool* painting) : scope_(desktop), painting_(painting) {
    *painting_ = true;
  }
  ~PaintScope() { *painting_ = false; }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

 private:
  DesktopScope scope_;
  bool* painting_;
};

}  // namespace

Compositor::Compositor(Desktop& desktop) : desktop_(desktop) {}

void Compositor::Damage(const Region& screen_area) {
  if (screen_area.IsEmpty()) return;
  const Rect bounds = desktop_.screen().Bounds();
  const Rect extents = screen_area.Extents();
  if (bounds.Intersect(extents) == extents) {  // on the screen already, as windows' areas are
    damage_.Union(screen_area);
    return;
  }
  Region area(screen_area);
  area.Intersect(bounds);
  damage_.Union(area);
}

void Compositor::DamageAll() { damage_ = Region(desktop_.screen().Bounds()); }

std::int64_t Compositor::Pump() {
  if (painting_ || damage_.IsEmpty()) return 0;
  Region area = std::move(damage_);
  damage_ = Region();
  return Paint(std::move(area));
}

std::int64_t Compositor::UpdateWindow(HWND hwnd) {
  if (painting_) return 0;
  Region area = desktop_.windows().VisibleRegion(hwnd);
  area.Intersect(damage_);
  if (area.IsEmpty()) return 0;
  damage_.Subtract(area);
  return Paint(std::move(area));
}

std::int64_t Compositor::Repaint(const Region& screen_area) {
  if (painting_) return 0;
  Region area(screen_area);
  area.Intersect(desktop_.screen().Bounds());
  damage_.Subtract(area);
  return Paint(std::move(area));
}

std::int64_t Compositor::Paint(Region area) {
  if (area.IsEmpty()) return 0;
  PaintScope scope(desktop_, &painting_);
  paint_generation_ = desktop_.windows().Generation();
  skipped_.Clear();
  const Region screen(desktop_.screen().Bounds());
  // Only the shown windows whose rectangle meets the area are visited (the
  // window system finds them by place). A painter may create, destroy or
  // restack windows: walk a copy of the list (kept from paint to paint: a
  // paint never runs inside another).
  std::vector<HWND>& top = top_level_;
  desktop_.windows().TopLevelMeeting(area.Extents(), &top);
  Region background(area);
  SkipCovered(top, {0, 0}, screen, &background);
  PaintBackground(background);
  for (HWND h : top) PaintTree(h, area, screen);
  // A painter that moved, reshaped, showed or hid a window may have uncovered
  // what was left unpainted beneath it: that waits for the next pump.
  if (!skipped_.IsEmpty() && desktop_.windows().Generation() != paint_generation_) {
    damage_.Union(skipped_);
  }
  skipped_.Clear();
  if (desktop_.screen().IsPalettized()) desktop_.screen().QuantizeRegion(area.get());
  presented_damage_.Union(area);
  return area.Area();
}

Region Compositor::TakePresentedDamage() {
  Region taken = std::move(presented_damage_);
  presented_damage_ = Region();
  return taken;
}

void Compositor::PaintBackground(const Region& area) {
  Screen& screen = desktop_.screen();
  const std::uint32_t pixel =
      screen.DisplayColor(ColorrefToPixel(desktop_.colors().Get(COLOR_BACKGROUND)));
  for (const pixman_box32_t& b : area.Boxes()) FillBox(screen.Image(), b, pixel);
}

void Compositor::PaintTree(HWND hwnd, const Region& area, const Region& ancestor_clip) {
  WindowSystem& ws = desktop_.windows();
  const Window* w = ws.Find(hwnd);
  if (!w || !w->visible) return;
  const Rect wr = ws.WindowScreenRect(*w);
  // Children lie inside their parent's client area: a window whose rectangle
  // misses the damage's bounding box has nothing to repaint, nor have its
  // children. This test is cheap; the region work below is not.
  if (wr.Intersect(area.Extents()).IsEmpty()) return;
  Region visible(ancestor_clip);
  visible.Intersect(wr);
  ws.IntersectShape(*w, wr, &visible);
  Region paint(visible);
  paint.Intersect(area);
  if (paint.IsEmpty()) return;  // nothing of it or its children is damaged

  // The client rectangle as ClientScreenRect gives it, from the screen
  // rectangle at hand.
  const Rect client = w->ClientRectInWindow().Offset(wr.left, wr.top);
  // Only the paint's extents are wanted below: the paint itself moves on to
  // what the window paints.
  const Rect paint_extents = paint.Extents();
  Region own(std::move(paint));
  // The children met by the paint's extents; the same list serves the walk
  // below when the area's extents are the same and no painter has changed
  // the geometry in between.
  const std::uint64_t generation = ws.Generation();
  std::vector<HWND> meeting;
  if (w->shown_children.Size() > 0) {
    meeting = ws.ChildrenMeeting(*w, {client.left, client.top}, paint_extents);
  }
  if (!meeting.empty()) SkipCovered(meeting, {client.left, client.top}, Region(client), &own);
  // A paint inside the client area (the common case) leaves the frame alone.
  if (const Rect e = own.Extents(); w->frame == WindowFrame::kFramed && client.Intersect(e) != e) {
    Region frame(own);
    frame.Subtract(Region(client));
    if (!frame.IsEmpty()) FramePainter(desktop_).Paint(*w, frame);
  }
  Region client_paint(std::move(own));
  client_paint.Intersect(client);
  if (!client_paint.IsEmpty() && w->painter) PaintClient(*w, client, std::move(client_paint));

  // The painter may have changed the tree; look the window up again.
  w = ws.Find(hwnd);
  if (!w) return;
  if (w->shown_children.Size() == 0) return;
  visible.Intersect(ws.Generation() == generation ? client : ws.ClientScreenRect(*w));
  const std::vector<HWND> children =
      ws.Generation() == generation && paint_extents == area.Extents()
          ? std::move(meeting)
          : ws.ChildrenMeeting(*w, area.Extents());
  for (HWND child : children) PaintTree(child, area, visible);
}

void Compositor::SkipCovered(const std::vector<HWND>& windows, Point client_origin,
                             const Region& within, Region* paint) {
  WindowSystem& ws = desktop_.windows();
  const Rect extents = paint->Extents();
  // Whether `within` holds all of the paint: then a window without a region
  // whose rectangle holds it too covers it all, without region work.
  const bool within_holds_paint =
      within.RectCount() == 1 && within.Extents().Intersect(extents) == extents;
  // The shapes are gathered as boxes and made one region at the end: a union
  // at each would merge all that is held so far, once per window. The shape
  // of a lone window is that region already.
  std::vector<pixman_box32_t>& boxes = covered_boxes_;
  boxes.clear();
  const Window* lone = nullptr;  // the first window that covers some of it
  Rect lone_rect;
  auto gather = [&](const Window& c, const Rect& wr) {
    Region shape(wr);
    ws.IntersectShape(c, wr, &shape);
    boxes.insert(boxes.end(), shape.Boxes().begin(), shape.Boxes().end());
  };
  int shapes = 0;
  for (HWND h : windows) {
    const Window* c = ws.Find(h);
    if (!c || !c->visible || !c->opaque || !c->painter) continue;
    const Rect wr = c->rect.Offset(client_origin.x, client_origin.y);
    if (wr.Intersect(extents).IsEmpty()) continue;
    if (within_holds_paint && !c->region && wr.Intersect(extents) == extents) {
      skipped_.Union(*paint);
      paint->Clear();
      return;
    }
    if (++shapes == 1) {
      lone = c;
      lone_rect = wr;
      continue;
    }
    if (shapes == 2) gather(*lone, lone_rect);
    gather(*c, wr);
  }
  if (shapes == 0) return;
  Region covered;
  if (shapes == 1) {
    // A lone shaped window inside a one-rectangle paint covers its shape: of
    // more than four rectangles, the paint less it would be more than one.
    if (lone->region && within_holds_paint && paint->RectCount() == 1 &&
        lone_rect.Intersect(extents) == lone_rect && lone->shape.RectCount() > 4) {
      return;
    }
    covered = Region(lone_rect);
    ws.IntersectShape(*lone, lone_rect, &covered);
  } else {
    covered = Region::FromBoxes(boxes);
  }
  if (covered.IsEmpty()) return;
  covered.Intersect(within);
  covered.Intersect(*paint);
  if (covered.IsEmpty()) return;
  // Cutting a hole or a notch into a one-rectangle paint would make every
  // drawing call beneath work through a region: it costs more than it saves.
  if (!paint->SubtractWithoutSplitting(covered)) return;
  skipped_.Union(covered);
}

void Compositor::PaintClient(const Window& w, const Rect& client_on_screen, Region clip) {
  DcObject paint_dc;
  paint_dc.kind = DcKind::kClient;
  paint_dc.hwnd = w.handle;
  paint_dc.paint_clip = std::move(clip);
  // The clip was worked out from the geometry as the paint began; while no
  // painter has changed it since, drawing calls take it as it is.
  paint_dc.paint_generation = paint_generation_;
  paint_dc.paint_origin = {client_on_screen.left, client_on_screen.top};
  TemporaryDc dc(desktop_.gdi(), std::move(paint_dc));
  const Rect client = w.ClientRectInWindow();
  // Copy the painter: it may replace itself while it runs.
  const Painter painter = w.painter;
  painter(dc.get(), Rect{0, 0, client.Width(), client.Height()});
}

}  // namespace vitrelle::platform
