#include "platform/Canvas.h"

#include <utility>

#include "platform/Desktop.h"
#include "platform/Screen.h"

namespace vitrelle::platform {

bool Canvas::Open(HDC hdc) {
  GdiObjects& gdi = desktop_.gdi();
  if (!gdi.Resolve(hdc, &surface_)) return false;
  clip_ = gdi.WriteClip(hdc, surface_);
  return true;
}

std::uint32_t Canvas::FillPixel(COLORREF color) const {
  const std::uint32_t pixel = ColorrefToPixel(color);
  return surface_.is_screen ? desktop_.screen().DisplayColor(pixel) : pixel;
}

void Canvas::FillShape(Region shape, COLORREF color) {
  shape.Translate(surface_.origin.x, surface_.origin.y);
  shape.Intersect(clip_);
  const std::uint32_t pixel = FillPixel(color);
  for (const pixman_box32_t& b : shape.Boxes()) {
    pixman_fill(surface_.pixels, surface_.stride, 32, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, pixel);
  }
}

void Canvas::Composite(pixman_image_t* src, pixman_op_t op, int src_x, int src_y, int x, int y,
                       int w, int h) {
  const int tx = x + surface_.origin.x;
  const int ty = y + surface_.origin.y;
  Region area(Rect::FromXYWH(tx, ty, w, h));
  area.Intersect(clip_);
  for (const pixman_box32_t& b : area.Boxes()) {
    pixman_image_composite32(op, src, nullptr, surface_.image, src_x + (b.x1 - tx),
                             src_y + (b.y1 - ty), 0, 0, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
  }
  Finish(area);
}

void Canvas::Finish(const Region& area) {
  if (surface_.is_screen) desktop_.screen().QuantizeRegion(area.get());
}

}  // namespace vitrelle::platform
