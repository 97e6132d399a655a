// Region: an owning value type over pixman's 32-bit region.
//
// Core rule (pixman's): a region is its extents plus a y-x-banded array of
// non-overlapping rectangles; an empty region has no rectangles. Every
// operation keeps that form, so the area of a region is the plain sum of its
// rectangles' areas.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/Types.h"

namespace vitrelle::platform {

namespace region_detail {
// The data of every empty Region: no rectangles, size 0 (see Region.cpp).
extern pixman_region32_data_t no_rects;
}  // namespace region_detail

class Region {
 public:
  Region() : region_(Empty()) {}
  // From the edges, not from a width and height: a rectangle spanning more
  // than INT_MAX pixels keeps both its edges.
  explicit Region(const Rect& rect)
      : region_(rect.IsEmpty()
                    ? Empty()
                    : pixman_region32_t{{rect.left, rect.top, rect.right, rect.bottom}, nullptr}) {}
  // The union of the boxes, which may overlap and come in any order.
  static Region FromBoxes(const std::vector<pixman_box32_t>& boxes);
  // The ellipse inscribed in the box (right and bottom exclusive): on each
  // scanline the pixels whose centres lie inside the ellipse, mirrored so that
  // the shape is symmetric about both axes of the box.
  static Region Ellipse(const Rect& box);
  // The part of that ellipse inside `within`, at a cost that follows the part:
  // drawing code passes its clip so that a huge ellipse costs what shows of it.
  static Region Ellipse(const Rect& box, const Rect& within);

  // One rectangle, or none, is a copy of the value; more are copied by pixman.
  Region(const Region& other) : region_(other.region_) {
    if (!SharesData(other.region_)) CopyData(other);
  }
  Region(Region&& other) noexcept : region_(other.region_) { other.region_ = Empty(); }
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept {
    std::swap(region_, other.region_);  // what this held goes with other
    return *this;
  }
  ~Region() {
    if (!SharesData(region_)) pixman_region32_fini(&region_);
  }

  bool IsEmpty() const { return region_.data != nullptr && region_.data->numRects == 0; }
  Rect Extents() const {  // {0, 0, 0, 0} when empty
    if (IsEmpty()) return {};
    return {region_.extents.x1, region_.extents.y1, region_.extents.x2, region_.extents.y2};
  }
  std::int64_t Area() const {
    if (region_.data == nullptr) {  // one rectangle
      const pixman_box32_t& e = region_.extents;
      return static_cast<std::int64_t>(e.x2 - e.x1) * (e.y2 - e.y1);
    }
    return AreaOfBoxes();
  }
  int RectCount() const { return region_.data ? static_cast<int>(region_.data->numRects) : 1; }
  bool Contains(Point p) const;
  std::span<const pixman_box32_t> Boxes() const;

  Region& Intersect(const Region& other);
  Region& Intersect(const Rect& rect) {
    // One rectangle meeting the other (the common clip) is worked out inline.
    if (region_.data == nullptr) {
      pixman_box32_t& e = region_.extents;
      const pixman_box32_t met{std::max(e.x1, rect.left), std::max(e.y1, rect.top),
                               std::min(e.x2, rect.right), std::min(e.y2, rect.bottom)};
      if (met.x1 < met.x2 && met.y1 < met.y2) {
        e = met;
        return *this;
      }
    }
    return IntersectAny(rect);
  }
  Region& Union(const Region& other) {
    // One rectangle onto nothing, or onto one rectangle holding it (damage
    // gathered again over the same area), is worked out inline.
    if (other.region_.data == nullptr) {
      const pixman_box32_t& o = other.region_.extents;
      if (IsEmpty() && SharesData(region_)) {
        region_ = other.region_;
        return *this;
      }
      const pixman_box32_t& e = region_.extents;
      if (region_.data == nullptr && e.x1 <= o.x1 && e.y1 <= o.y1 && e.x2 >= o.x2 && e.y2 >= o.y2) {
        return *this;
      }
    }
    return UnionAny(other);
  }
  Region& Union(const Rect& rect);
  Region& Subtract(const Region& other);
  // Subtracts `other` only when what is left has no more rectangles than the
  // region has now; false, the region left as it was, when it would have more.
  bool SubtractWithoutSplitting(const Region& other);
  Region& Xor(const Region& other);
  // Moves the region; any part the move would carry past the int range is
  // dropped.
  Region& Translate(int dx, int dy);
  void Clear() {
    if (SharesData(region_)) {
      region_ = Empty();
    } else {
      ClearData();
    }
  }

  pixman_region32_t* get() { return &region_; }
  const pixman_region32_t* get() const { return &region_; }

  friend bool operator==(const Region& a, const Region& b);

 private:
  // pixman keeps one rectangle in the extents alone (no data) and shares
  // data of size 0 (no rectangles) on copies; only other data is owned.
  static bool SharesData(const pixman_region32_t& r) {
    return r.data == nullptr || r.data->size == 0;
  }
  static pixman_region32_t Empty() { return {{0, 0, 0, 0}, &region_detail::no_rects}; }
  // The region of bands already in pixman's form: top to bottom, one box
  // each, none touching the one above it with the same left and right.
  static Region FromBands(std::span<const pixman_box32_t> bands);
  void CopyData(const Region& other);
  std::int64_t AreaOfBoxes() const;
  Region& UnionAny(const Region& other);
  Region& IntersectAny(const Rect& rect);
  void ClearData();

  pixman_region32_t region_;
};

}  // namespace vitrelle::platform
