// Region: an owning value type over pixman's 32-bit region.
//
// Core rule (pixman's): a region is its extents plus a y-x-banded array of
// non-overlapping rectangles; an empty region has no rectangles. Every
// operation keeps that form, so the area of a region is the plain sum of its
// rectangles' areas.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Types.h"

namespace vitrelle::platform {

class Region {
 public:
  Region();
  explicit Region(const Rect& rect);
  // The union of the boxes, which may overlap and come in any order.
  static Region FromBoxes(const std::vector<pixman_box32_t>& boxes);
  // The ellipse inscribed in the box (right and bottom exclusive): on each
  // scanline the pixels whose centres lie inside the ellipse, mirrored so that
  // the shape is symmetric about both axes of the box.
  static Region Ellipse(const Rect& box);
  // The part of that ellipse inside `within`, at a cost that follows the part:
  // drawing code passes its clip so that a huge ellipse costs what shows of it.
  static Region Ellipse(const Rect& box, const Rect& within);

  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region();

  bool IsEmpty() const;
  Rect Extents() const;  // {0, 0, 0, 0} when empty
  std::int64_t Area() const;
  int RectCount() const;
  bool Contains(Point p) const;
  std::span<const pixman_box32_t> Boxes() const;

  Region& Intersect(const Region& other);
  Region& Intersect(const Rect& rect);
  Region& Union(const Region& other);
  Region& Union(const Rect& rect);
  Region& Subtract(const Region& other);
  Region& Xor(const Region& other);
  // Moves the region; any part the move would carry past the int range is
  // dropped.
  Region& Translate(int dx, int dy);
  void Clear();

  pixman_region32_t* get() { return &region_; }
  const pixman_region32_t* get() const { return &region_; }

  friend bool operator==(const Region& a, const Region& b);

 private:
  pixman_region32_t region_;
};

}  // namespace vitrelle::platform
