#include "platform/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace vitrelle::platform {
namespace {

void Check(pixman_bool_t ok) {
  if (!ok) throw std::bad_alloc();
}

// pixman keeps a region of one rectangle in its extents alone, without data,
// and an empty one with data that holds no rectangles. The common cases of
// one rectangle against another are worked out here, as pixman would, without
// a call into it.
bool Single(const pixman_region32_t& r) { return r.data == nullptr; }
bool Nil(const pixman_region32_t& r) { return r.data != nullptr && r.data->numRects == 0; }
bool Meets(const pixman_box32_t& a, const pixman_box32_t& b) {
  return a.x2 > b.x1 && a.x1 < b.x2 && a.y2 > b.y1 && a.y1 < b.y2;
}
bool Subsumes(const pixman_box32_t& outer, const pixman_box32_t& inner) {
  return outer.x1 <= inner.x1 && outer.x2 >= inner.x2 && outer.y1 <= inner.y1 &&
         outer.y2 >= inner.y2;
}
// Data that a copy shares instead of allocating: none, or pixman's static
// empty (or broken) data.
bool SharedData(const pixman_region32_t& r) { return r.data == nullptr || r.data->size == 0; }

pixman_region32_t EmptyRegion() { return {{0, 0, 0, 0}, &region_detail::no_rects}; }

// Makes the region the one box.
void SetBox(pixman_region32_t* r, const pixman_box32_t& box) {
  if (!SharedData(*r)) pixman_region32_fini(r);
  r->extents = box;
  r->data = nullptr;
}

void Clear(pixman_region32_t* r) {
  if (SharedData(*r)) {
    *r = EmptyRegion();
  } else {
    pixman_region32_clear(r);
  }
}

// Intersects the region with the box where that needs no call into pixman;
// false when it is left to pixman.
bool IntersectBox(pixman_region32_t* r, const pixman_box32_t& box) {
  if (Nil(*r)) return true;
  if (!Meets(r->extents, box)) {
    Clear(r);
    return true;
  }
  if (Single(*r)) {
    const pixman_box32_t& e = r->extents;
    r->extents = {std::max(e.x1, box.x1), std::max(e.y1, box.y1), std::min(e.x2, box.x2),
                  std::min(e.y2, box.y2)};
    return true;
  }
  return Subsumes(box, r->extents);
}

// What is left of the box *e when s, which meets it without covering it,
// takes a whole side off; false when s would cut it into more than one box.
bool CutSide(const pixman_box32_t& s, pixman_box32_t* e) {
  if (s.x1 <= e->x1 && s.x2 >= e->x2) {
    if (s.y1 <= e->y1) {
      e->y1 = s.y2;
      return true;
    }
    if (s.y2 >= e->y2) {
      e->y2 = s.y1;
      return true;
    }
  } else if (s.y1 <= e->y1 && s.y2 >= e->y2) {
    if (s.x1 <= e->x1) {
      e->x1 = s.x2;
      return true;
    }
    if (s.x2 >= e->x2) {
      e->x2 = s.x1;
      return true;
    }
  }
  return false;
}

}  // namespace

// An empty region: no extents and data of no rectangles, of size 0, which
// pixman shares on copies and never writes or frees (as it does its own
// empty data). Constant-initialized, so it is there before any static
// initializer makes a region.
pixman_region32_data_t region_detail::no_rects = {0, 0};

Region Region::FromBoxes(const std::vector<pixman_box32_t>& boxes) {
  Region r;
  pixman_region32_fini(&r.region_);
  Check(pixman_region32_init_rects(&r.region_, boxes.data(), static_cast<int>(boxes.size())));
  return r;
}

Region Region::Ellipse(const Rect& box) { return Ellipse(box, box); }

Region Region::Ellipse(const Rect& box, const Rect& within) {
  const Rect rows = box.Intersect(within);
  if (rows.IsEmpty()) return Region();
  // In double and int64: the sums of two edges overflow int for big boxes.
  const double a = (static_cast<double>(box.right) - box.left) / 2.0;
  const double b = (static_cast<double>(box.bottom) - box.top) / 2.0;
  const double cx = box.left + a;
  const double cy = box.top + b;
  const std::int64_t edges_x = std::int64_t{box.left} + box.right;
  const std::int64_t edges_y = std::int64_t{box.top} + box.bottom;
  // One span a row, top to bottom; a row with the span of the row above it
  // lengthens that row's band instead, so the bands come out as pixman keeps
  // them and need no sorting or merging.
  std::vector<pixman_box32_t> bands;
  for (int y = rows.top; y < rows.bottom; ++y) {
    // Rows of the lower half take the span of their mirror in the upper half,
    // so that rounding treats both halves alike.
    const std::int64_t upper = std::min<std::int64_t>(y, edges_y - 1 - y);
    const double dy = (static_cast<double>(upper) + 0.5 - cy) / b;
    const double t = 1.0 - dy * dy;
    if (t <= 0) continue;
    const double half = a * std::sqrt(t);
    const std::int64_t x0 = std::max<std::int64_t>(
        static_cast<std::int64_t>(std::ceil(cx - half - 0.5 - 1e-9)), box.left);
    const std::int64_t x1 = edges_x - x0;
    if (x1 <= x0) continue;
    const int left = static_cast<int>(std::max<std::int64_t>(x0, rows.left));
    const int right = static_cast<int>(std::min<std::int64_t>(x1, rows.right));
    if (right <= left) continue;
    if (!bands.empty() && bands.back().y2 == y && bands.back().x1 == left &&
        bands.back().x2 == right) {
      bands.back().y2 = y + 1;
    } else {
      if (bands.empty()) bands.reserve(static_cast<std::size_t>(rows.Height()));
      bands.push_back({left, y, right, y + 1});
    }
  }
  return FromBands(bands);
}

Region Region::FromBands(std::span<const pixman_box32_t> bands) {
  if (bands.empty()) return Region();
  if (bands.size() == 1) {
    const pixman_box32_t& b = bands.front();
    return Region(Rect{b.x1, b.y1, b.x2, b.y2});
  }
  // pixman's own layout of a region's data: its header, then the boxes; it
  // frees the data with free().
  const std::size_t n = bands.size();
  void* block = std::malloc(sizeof(pixman_region32_data_t) + n * sizeof(pixman_box32_t));
  if (!block) throw std::bad_alloc();
  auto* data = static_cast<pixman_region32_data_t*>(block);
  data->size = static_cast<long>(n);
  data->numRects = static_cast<long>(n);
  std::memcpy(data + 1, bands.data(), n * sizeof(pixman_box32_t));
  Region r;
  r.region_.data = data;
  r.region_.extents = {bands.front().x1, bands.front().y1, bands.front().x2, bands.back().y2};
  for (const pixman_box32_t& b : bands) {
    r.region_.extents.x1 = std::min(r.region_.extents.x1, b.x1);
    r.region_.extents.x2 = std::max(r.region_.extents.x2, b.x2);
  }
  return r;
}

void Region::CopyData(const Region& other) {
  pixman_region32_init(&region_);
  Check(pixman_region32_copy(&region_, &other.region_));
}

Region& Region::operator=(const Region& other) {
  if (this == &other) return *this;
  if (SharedData(other.region_)) {
    pixman_region32_fini(&region_);
    region_ = other.region_;
    return *this;
  }
  Check(pixman_region32_copy(&region_, &other.region_));
  return *this;
}

std::int64_t Region::AreaOfBoxes() const {
  std::int64_t area = 0;
  for (const pixman_box32_t& b : Boxes()) {
    area += static_cast<std::int64_t>(b.x2 - b.x1) * (b.y2 - b.y1);
  }
  return area;
}

bool Region::Contains(Point p) const {
  return pixman_region32_contains_point(&region_, p.x, p.y, nullptr);
}

std::span<const pixman_box32_t> Region::Boxes() const {
  if (Single(region_)) return {&region_.extents, 1};
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &n);
  return {boxes, static_cast<size_t>(n)};
}

Region& Region::Intersect(const Region& other) {
  if (Single(other.region_) && IntersectBox(&region_, other.region_.extents)) return *this;
  if (Nil(other.region_) && !Nil(region_)) {
    Clear();
    return *this;
  }
  Check(pixman_region32_intersect(&region_, &region_, &other.region_));
  return *this;
}

Region& Region::IntersectAny(const Rect& rect) {
  if (rect.IsEmpty()) {
    Clear();
    return *this;
  }
  if (IntersectBox(&region_, {rect.left, rect.top, rect.right, rect.bottom})) return *this;
  return Intersect(Region(rect));
}

Region& Region::UnionAny(const Region& other) {
  if (Nil(other.region_)) return *this;
  if (Single(other.region_)) {
    if (Nil(region_) || Subsumes(other.region_.extents, region_.extents)) {
      SetBox(&region_, other.region_.extents);
      return *this;
    }
    if (Single(region_) && Subsumes(region_.extents, other.region_.extents)) return *this;
  }
  Check(pixman_region32_union(&region_, &region_, &other.region_));
  return *this;
}

Region& Region::Union(const Rect& rect) {
  if (rect.IsEmpty()) return *this;
  return Union(Region(rect));
}

Region& Region::Subtract(const Region& other) {
  if (Nil(region_) || Nil(other.region_) || !Meets(region_.extents, other.region_.extents)) {
    return *this;
  }
  if (Single(other.region_)) {
    const pixman_box32_t& s = other.region_.extents;
    if (Subsumes(s, region_.extents)) {
      Clear();
      return *this;
    }
    pixman_box32_t rest = region_.extents;
    if (Single(region_) && CutSide(s, &rest)) {
      SetBox(&region_, rest);
      return *this;
    }
  }
  Check(pixman_region32_subtract(&region_, &region_, &other.region_));
  return *this;
}

bool Region::SubtractWithoutSplitting(const Region& other) {
  if (Single(region_) && Meets(region_.extents, other.region_.extents)) {
    // A box less a box that neither covers it nor takes a whole side off it
    // is two boxes or more: known without working the subtraction out.
    if (Single(other.region_)) {
      pixman_box32_t rest = region_.extents;
      if (!Subsumes(other.region_.extents, rest) && !CutSide(other.region_.extents, &rest)) {
        return false;
      }
    }
    // What a box less a box within it leaves is the box itself, nothing, or
    // bands of it above and below the hole and parts of the hole's band
    // beside it: four boxes at most. Taken from the box, anything inside it
    // of more boxes than that leaves more than one box.
    if (other.RectCount() > 4 && Subsumes(region_.extents, other.region_.extents)) return false;
  }
  Region rest(*this);
  rest.Subtract(other);
  if (rest.RectCount() > RectCount()) return false;
  *this = std::move(rest);
  return true;
}

Region& Region::Xor(const Region& other) {
  Region only_other(other);
  only_other.Subtract(*this);
  Subtract(other);
  return Union(only_other);
}

// What the move would carry past the int range is cut off first: pixman adds
// the offset to the coordinates in int.
Region& Region::Translate(int dx, int dy) {
  if (IsEmpty()) return *this;
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  const Rect keep{
      static_cast<int>(std::max(kMin, kMin - dx)), static_cast<int>(std::max(kMin, kMin - dy)),
      static_cast<int>(std::min(kMax, kMax - dx)), static_cast<int>(std::min(kMax, kMax - dy))};
  const Rect e = Extents();
  if (e.left < keep.left || e.top < keep.top || e.right > keep.right || e.bottom > keep.bottom)
    Intersect(keep);
  pixman_region32_translate(&region_, dx, dy);
  return *this;
}

void Region::ClearData() { pixman_region32_clear(&region_); }

bool operator==(const Region& a, const Region& b) {
  if (a.IsEmpty() && b.IsEmpty()) return true;
  // Regions in pixman's form are equal when their boxes are: compared as
  // bytes, as pixman compares them field by field.
  const std::span<const pixman_box32_t> boxes_a = a.Boxes(), boxes_b = b.Boxes();
  return boxes_a.size() == boxes_b.size() &&
         std::memcmp(boxes_a.data(), boxes_b.data(), boxes_a.size_bytes()) == 0;
}

}  // namespace vitrelle::platform
