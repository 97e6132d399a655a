// The region functions of Gdi.h, and window regions.
#include <algorithm>
#include <utility>

#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/GdiObjects.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

GdiObjects& Table() { return Desktop::Current().gdi(); }

// Corners given in any order describe the same box.
Rect Normalized(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return Table().AddRegion(Region(Normalized(left, top, right, bottom)));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  GdiObjects& gdi = Table();
  return gdi.AddRegion(Region(gdi.Ellipse(Normalized(left, top, right, bottom))));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  GdiObjects& gdi = Table();
  RegionObject* out = gdi.FindRegion(dst);
  const RegionObject* ra = gdi.FindRegion(a);
  const RegionObject* rb = mode == RGN_COPY ? ra : gdi.FindRegion(b);
  // A window's region is the window's: it changes only through SetWindowRgn.
  if (!out || out->owner != 0 || !ra || !rb) return ERROR;
  Region result(ra->region);
  switch (mode) {
    case RGN_AND:
      result.Intersect(rb->region);
      break;
    case RGN_OR:
      result.Union(rb->region);
      break;
    case RGN_XOR:
      result.Xor(rb->region);
      break;
    case RGN_DIFF:
      result.Subtract(rb->region);
      break;
    case RGN_COPY:
      break;
    default:
      return ERROR;
  }
  out->region = std::move(result);
  return RegionType(out->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  const RegionObject* r = Table().FindRegion(rgn);
  return r && r->region.Contains({x, y}) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, Rect* box) {
  const RegionObject* r = Table().FindRegion(rgn);
  if (!r || !box) return ERROR;
  *box = r->region.Extents();
  return RegionType(r->region);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  GdiObjects& gdi = Table();
  const RegionObject* ra = gdi.FindRegion(a);
  const RegionObject* rb = gdi.FindRegion(b);
  return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

// The window repaints what the change uncovers and covers whatever `redraw`
// says, so the screen never shows a stale shape.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  return Desktop::Current().windows().SetRegion(hwnd, rgn) ? 1 : 0;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  Desktop& d = Desktop::Current();
  const Window* w = d.windows().Find(hwnd);
  RegionObject* out = d.gdi().FindRegion(rgn);
  if (!w || !w->region || !out || out->owner != 0) return ERROR;
  out->region = d.gdi().FindRegion(w->region)->region;
  return RegionType(out->region);
}

}  // namespace vitrelle::platform
