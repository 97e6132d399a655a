// Canvas: a DC opened for one drawing call: the surface it reaches now, where
// it may write, and the colour rules of that surface.
//
// Core rule: everything written goes through the clip (target coordinates);
// whatever lands on an 8-bit screen ends up as system palette colours, solid
// fills by choosing the palette colour up front, everything else (copies,
// text, pictures) by mapping the written area afterwards in Finish().
#pragma once

#include <pixman.h>

#include "platform/GdiObjects.h"
#include "platform/Region.h"
#include "platform/Types.h"

namespace vitrelle::platform {

class Desktop;

class Canvas {
 public:
  explicit Canvas(Desktop& desktop) : desktop_(desktop) {}
  // False when the DC is unknown or its window is gone.
  bool Open(HDC hdc);

  const DcSurface& surface() const { return surface_; }
  const Region& clip() const { return clip_; }
  Point origin() const { return surface_.origin; }
  // The bounding box of the clip in logical coordinates: shapes made for a
  // drawing call need not reach beyond it.
  Rect LogicalClipBox() const;

  // The 0xAARRGGBB pixel a solid fill of the colour writes.
  std::uint32_t FillPixel(COLORREF color) const;
  // Whether the clip is one rectangle (or nothing): the common case, where
  // fills and copies go straight to the pixels without building regions.
  bool ClipIsRect() const { return clip_.RectCount() <= 1; }
  // Whether the rectangle (device coordinates) holds all of the clip.
  bool Holds(const Rect& device_rect) const;
  // Fills a shape given in logical coordinates.
  void FillShape(Region shape, COLORREF color);
  // Fills a rectangle given in logical coordinates.
  void FillRect(const Rect& rect, COLORREF color);
  // Composites w x h pixels of src from (src_x, src_y) to logical (x, y).
  void Composite(pixman_image_t* src, pixman_op_t op, int src_x, int src_y, int x, int y, int w,
                 int h);
  // The same onto a rectangle given in target coordinates.
  void CompositeToTarget(pixman_image_t* src, pixman_op_t op, Point src_at, const Rect& target);
  // Call after writing into `area` (target coordinates) by other means.
  void Finish(const Region& area);
  void Finish(const Rect& area);

 private:
  Desktop& desktop_;
  DcSurface surface_;
  Region clip_;
};

}  // namespace vitrelle::platform
