/*
 * Fills and composites images onto the surface of a device context, shifting logical coordinates
 * by the surface origin and limiting output to the clip. Open must succeed first, because it fills
 * in the surface and clip that the drawing calls read. A rectangular clip takes a direct path, and
 * other clips go through regions. On the screen, fills convert their color beforehand, while
 * composites have the drawn area quantized afterwards.
 */
#include "platform/Canvas.h"

#include <cstdint>
#include <utility>

#include "platform/Desktop.h"
#include "platform/ImageWrites.h"
#include "platform/Screen.h"

namespace vitrelle::platform {

bool Canvas::Open(HDC hdc) {
  GdiObjects& gdi = desktop_.gdi();
  const DcObject* dc = gdi.FindDc(hdc);
  if (!dc || !gdi.ResolveWithClip(*dc, &surface_, &clip_)) return false;
  if (!surface_.is_screen) {
    // The write count goes up once per successful Open of a bitmap surface, not per drawing call,
    // so it rises even if nothing is then drawn.
    if (BitmapObject* bmp = gdi.FindBitmap(dc->bitmap)) ++bmp->writes;
  }
  return true;
}

Rect Canvas::LogicalClipBox() const {
  // The clip is kept in device coordinates, so the origin is subtracted to get logical ones.
  // Saturation stops extreme edges from wrapping round.
  const Rect e = clip_.Extents();
  const Point o = surface_.origin;
  return {SaturatingSub(e.left, o.x), SaturatingSub(e.top, o.y), SaturatingSub(e.right, o.x),
          SaturatingSub(e.bottom, o.y)};
}

std::uint32_t Canvas::FillPixel(COLORREF color) const {
  const std::uint32_t pixel = ColorrefToPixel(color);
  return surface_.is_screen ? desktop_.screen().DisplayColor(pixel) : pixel;
}

void Canvas::FillShape(Region shape, COLORREF color) {
  // The shape is a by-value copy, so it can be changed in place. It must be moved to device
  // coordinates before it meets the clip, which is already in them.
  shape.Translate(surface_.origin.x, surface_.origin.y);
  shape.Intersect(clip_);
  FillBoxes(surface_.image, shape.Boxes(), FillPixel(color));
}

bool Canvas::Holds(const Rect& device_rect) const {
  const Rect e = clip_.Extents();
  // Covering the clip's bounding box is enough to cover the clip, whatever its shape.
  return device_rect.Intersect(e) == e;
}

void Canvas::FillRect(const Rect& rect, COLORREF color) {
  if (!ClipIsRect()) {
    // A rectangle holding the whole clip fills the clip.
    if (Holds(rect.Offset(surface_.origin.x, surface_.origin.y))) {
      FillBoxes(surface_.image, clip_.Boxes(), FillPixel(color));
      return;
    }
    FillShape(Region(rect), color);
    return;
  }
  const Rect target = rect.Offset(surface_.origin.x, surface_.origin.y).Intersect(clip_.Extents());
  if (target.IsEmpty()) return;
  // The surface's pixels are at hand: a run of small fills (a border's
  // lines) goes straight to them.
  const PixelGrid grid{surface_.image, surface_.pixels, surface_.stride, surface_.width,
                       surface_.height};
  FillBox(grid, {target.left, target.top, target.right, target.bottom}, FillPixel(color));
}

void Canvas::Composite(pixman_image_t* src, pixman_op_t op, int src_x, int src_y, int x, int y,
                       int w, int h) {
  const int tx = SaturatingAdd(x, surface_.origin.x);
  const int ty = SaturatingAdd(y, surface_.origin.y);
  CompositeToTarget(src, op, {src_x, src_y}, Rect::FromXYWH(tx, ty, w, h));
}

void Canvas::CompositeToTarget(pixman_image_t* src, pixman_op_t op, Point src_at,
                               const Rect& target) {
  if (ClipIsRect()) {
    const Rect b = target.Intersect(clip_.Extents());
    if (b.IsEmpty()) return;
    // The source start moves by what the clip cut off the target. With source x 3, target left 10
    // and clip left 15, reading starts at 8. The sum is done in 64 bits so it cannot overflow
    // before the cast.
    const Point from{SaturatingCast<int>(std::int64_t{src_at.x} + b.left - target.left),
                     SaturatingCast<int>(std::int64_t{src_at.y} + b.top - target.top)};
    CompositeBox(op, src, nullptr, surface_.image, from, {0, 0},
                 {b.left, b.top, b.right, b.bottom});
    Finish(b);
    return;
  }
  // A target holding the whole clip is drawn through the clip as it is.
  Region part;
  const bool whole_clip = Holds(target);
  if (!whole_clip) {
    part = Region(target);
    part.Intersect(clip_);
  }
  const Region& area = whole_clip ? clip_ : part;
  // The offset is source minus target: 3 - 10 = -7, which added to device x 15 gives source x 8,
  // as on the rectangle path.
  CompositeBoxes(op, src, surface_.image, std::int64_t{src_at.x} - target.left,
                 std::int64_t{src_at.y} - target.top, area.Boxes());
  Finish(area);
}

void Canvas::Finish(const Region& area) {
  if (surface_.is_screen) desktop_.screen().QuantizeRegion(area.get());
}

void Canvas::Finish(const Rect& area) {
  // The palette test spares building a Region when the screen has no palette.
  if (surface_.is_screen && desktop_.screen().IsPalettized()) Finish(Region(area));
}

}  // namespace vitrelle::platform
