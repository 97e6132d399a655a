// The block copy, pixel and drawing functions of Gdi.h.
#include <pixman.h>

#include <cstring>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Desktop.h"
#include "platform/Font.h"
#include "platform/Gdi.h"
#include "platform/GdiObjects.h"
#include "platform/PenStroke.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/TextRenderer.h"

namespace vitrelle::platform {
namespace {

// Copies the boxes of `area` (destination target coordinates) from the source
// surface displaced by (-dx, -dy).
void CopyBoxes(const DcSurface& in, const DcSurface& out, const Region& area, int dx, int dy) {
  for (const pixman_box32_t& b : area.Boxes()) {
    const int w = b.x2 - b.x1, h = b.y2 - b.y1;
    if (pixman_blt(in.pixels, out.pixels, in.stride, out.stride, 32, 32, b.x1 - dx, b.y1 - dy, b.x1,
                   b.y1, w, h)) {
      continue;
    }
    for (int y = 0; y < h; ++y) {
      std::memcpy(out.Row(b.y1 + y) + b.x1, in.Row(b.y1 - dy + y) + (b.x1 - dx),
                  static_cast<size_t>(w) * 4);
    }
  }
}

// A copy of the source rectangle, for copies within one surface.
DcSurface Snapshot(const DcSurface& in, const Rect& r, std::vector<std::uint32_t>* storage) {
  storage->resize(static_cast<size_t>(r.Width()) * r.Height());
  for (int y = 0; y < r.Height(); ++y) {
    std::memcpy(storage->data() + static_cast<size_t>(y) * r.Width(), in.Row(r.top + y) + r.left,
                static_cast<size_t>(r.Width()) * 4);
  }
  DcSurface copy;
  copy.width = r.Width();
  copy.height = r.Height();
  copy.stride = r.Width();
  copy.pixels = storage->data();
  return copy;
}

}  // namespace

// --- block copies and pixels -----------------------------------------------

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
            DWORD rop) {
  Desktop& d = Desktop::Current();
  if (rop != SRCCOPY) return FALSE;
  Canvas out(d);
  DcSurface in;
  if (!out.Open(dst) || !d.gdi().Resolve(src, &in)) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;

  const Rect from = Rect::FromXYWH(src_x + in.origin.x, src_y + in.origin.y, width, height)
                        .Intersect(in.Bounds());
  if (from.IsEmpty()) return TRUE;
  const int dx = x + out.origin().x - (src_x + in.origin.x);
  const int dy = y + out.origin().y - (src_y + in.origin.y);
  Region area(from.Offset(dx, dy));
  area.Intersect(out.clip());
  if (area.IsEmpty()) return TRUE;

  if (in.image == out.surface().image) {
    std::vector<std::uint32_t> storage;
    const DcSurface copy = Snapshot(in, from, &storage);
    CopyBoxes(copy, out.surface(), area, dx + from.left, dy + from.top);
  } else {
    CopyBoxes(in, out.surface(), area, dx, dy);
  }
  out.Finish(area);
  return TRUE;
}

// Reads what BitBlt would copy: any pixel of the DC's surface, whatever the
// DC's clip.
COLORREF GetPixel(HDC hdc, int x, int y) {
  DcSurface s;
  if (!Desktop::Current().gdi().Resolve(hdc, &s)) return CLR_INVALID;
  const Point p{x + s.origin.x, y + s.origin.y};
  if (!s.Bounds().Contains(p)) return CLR_INVALID;
  return PixelToColorref(s.Row(p.y)[p.x]);
}

// Returns the colour set (the palette colour on an 8-bit screen), CLR_INVALID
// outside the clip.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return CLR_INVALID;
  const Point p{x + c.origin().x, y + c.origin().y};
  if (!c.clip().Contains(p)) return CLR_INVALID;
  const std::uint32_t pixel = c.FillPixel(color);
  c.surface().Row(p.y)[p.x] = pixel;
  return PixelToColorref(pixel);
}

// --- drawing primitives ----------------------------------------------------

namespace {

BOOL FillShape(HDC hdc, Region shape, COLORREF color) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  c.FillShape(std::move(shape), color);
  return TRUE;
}

Rect Deflate(const Rect& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

BOOL DrawLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color, int width, PenStyle style) {
  return FillShape(hdc, PenStroke(width, style).Line({x1, y1}, {x2, y2}), color);
}

BOOL FillSolidRect(HDC hdc, const Rect& rect, COLORREF color) {
  return FillShape(hdc, Region(rect), color);
}

BOOL FrameRectangle(HDC hdc, const Rect& rect, COLORREF color, int width) {
  Region frame(rect);
  frame.Subtract(Region(Deflate(rect, width < 1 ? 1 : width)));
  return FillShape(hdc, std::move(frame), color);
}

BOOL FillEllipse(HDC hdc, const Rect& box, COLORREF color) {
  return FillShape(hdc, Region::Ellipse(box), color);
}

BOOL FrameEllipse(HDC hdc, const Rect& box, COLORREF color, int width) {
  Region ring = Region::Ellipse(box);
  ring.Subtract(Region::Ellipse(Deflate(box, width < 1 ? 1 : width)));
  return FillShape(hdc, std::move(ring), color);
}

BOOL DrawTextAt(HDC hdc, int x, int y, std::string_view utf8, const Font& font, COLORREF color) {
  return DrawTextDesc(hdc, x, y, utf8, font.desc(), color);
}

BOOL DrawTextDesc(HDC hdc, int x, int y, std::string_view utf8, const FontDesc& desc,
                  COLORREF color) {
  Desktop& d = Desktop::Current();
  Canvas c(d);
  if (!c.Open(hdc)) return FALSE;
  if (utf8.empty() || c.clip().IsEmpty()) return TRUE;
  const Point at{x + c.origin().x, y + c.origin().y};
  d.text().Draw(c.surface().image, c.clip().get(), at.x, at.y, utf8, desc, ColorrefToPixel(color));
  if (c.surface().is_screen && d.screen().IsPalettized()) {
    // Glyphs may overhang their advance box by up to about a line height.
    const TextMetrics m = d.text().Measure(desc, utf8);
    Region area(Rect{at.x - m.line_height, at.y - m.line_height, at.x + m.width + 2 * m.line_height,
                     at.y + m.height + m.line_height});
    area.Intersect(c.clip());
    c.Finish(area);
  }
  return TRUE;
}

BOOL DrawPicture(HDC hdc, int x, int y, const Picture& picture) {
  return picture.Render(hdc, x, y) ? TRUE : FALSE;
}

}  // namespace vitrelle::platform
