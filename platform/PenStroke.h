// PenStroke: the pixels a pen covers when it draws a line.
//
// Core rule: the line steps from the start point towards the end point one
// pixel at a time along its major axis (Bresenham), the end point excluded.
// A pen one pixel wide follows its style's on/off pattern, counted in steps
// from the start: dash 18 on 6 off, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot
// 9/3/3/3/3/3. A wider pen is solid and puts a width x width square on every
// step; a transparent pen covers nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Gdi.h"
#include "platform/Region.h"
#include "platform/Types.h"

namespace vitrelle::platform {

class PenStroke {
 public:
  PenStroke(int width, PenStyle style);
  // The pixels of the line from a to b (b excluded).
  Region Line(Point a, Point b) const;
  // The part of them inside `within`, at a cost that follows that part:
  // drawing code passes its clip, so that a line across the whole coordinate
  // range costs what shows of it.
  Region Line(Point a, Point b, const Rect& within) const;
  // For a solid pen on a line along an axis (or a line of no steps), the one
  // rectangle Line(a, b, within) covers, empty when nothing of it shows, so
  // that drawing code can fill it without making a region; nothing for any
  // other line or pen.
  std::optional<Rect> AxisRect(Point a, Point b, const Rect& within) const;

 private:
  struct Steps;
  Steps StepsWithin(Point a, Point b, const Rect& within) const;
  bool IsSolid() const;
  bool IsOn(std::int64_t step) const;

  int width_;
  PenStyle style_;
};

}  // namespace vitrelle::platform
