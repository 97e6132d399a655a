#include "platform/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

namespace vitrelle::platform {
namespace {

void Check(pixman_bool_t ok) {
  if (!ok) throw std::bad_alloc();
}

}  // namespace

Region::Region() { pixman_region32_init(&region_); }

// From the edges, not from a width and height: a rectangle spanning more than
// INT_MAX pixels keeps both its edges.
Region::Region(const Rect& rect) {
  if (rect.IsEmpty()) {
    pixman_region32_init(&region_);
  } else {
    const pixman_box32_t box{rect.left, rect.top, rect.right, rect.bottom};
    pixman_region32_init_with_extents(&region_, &box);
  }
}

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
  std::vector<pixman_box32_t> spans;
  spans.reserve(static_cast<std::size_t>(rows.Height()));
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
    if (right > left) spans.push_back({left, y, right, y + 1});
  }
  return FromBoxes(spans);
}

Region::Region(const Region& other) {
  pixman_region32_init(&region_);
  Check(pixman_region32_copy(&region_, &other.region_));
}

Region::Region(Region&& other) noexcept {
  region_ = other.region_;
  pixman_region32_init(&other.region_);
}

Region& Region::operator=(const Region& other) {
  if (this != &other) Check(pixman_region32_copy(&region_, &other.region_));
  return *this;
}

Region& Region::operator=(Region&& other) noexcept {
  if (this != &other) {
    std::swap(region_, other.region_);
  }
  return *this;
}

Region::~Region() { pixman_region32_fini(&region_); }

bool Region::IsEmpty() const { return !pixman_region32_not_empty(&region_); }

Rect Region::Extents() const {
  if (IsEmpty()) return {};
  const pixman_box32_t* e = pixman_region32_extents(&region_);
  return {e->x1, e->y1, e->x2, e->y2};
}

std::int64_t Region::Area() const {
  std::int64_t area = 0;
  for (const pixman_box32_t& b : Boxes()) {
    area += static_cast<std::int64_t>(b.x2 - b.x1) * (b.y2 - b.y1);
  }
  return area;
}

int Region::RectCount() const { return pixman_region32_n_rects(&region_); }

bool Region::Contains(Point p) const {
  return pixman_region32_contains_point(&region_, p.x, p.y, nullptr);
}

std::span<const pixman_box32_t> Region::Boxes() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &n);
  return {boxes, static_cast<size_t>(n)};
}

Region& Region::Intersect(const Region& other) {
  Check(pixman_region32_intersect(&region_, &region_, &other.region_));
  return *this;
}

Region& Region::Intersect(const Rect& rect) {
  if (rect.IsEmpty()) {
    Clear();
    return *this;
  }
  return Intersect(Region(rect));
}

Region& Region::Union(const Region& other) {
  Check(pixman_region32_union(&region_, &region_, &other.region_));
  return *this;
}

Region& Region::Union(const Rect& rect) {
  if (rect.IsEmpty()) return *this;
  return Union(Region(rect));
}

Region& Region::Subtract(const Region& other) {
  Check(pixman_region32_subtract(&region_, &region_, &other.region_));
  return *this;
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

void Region::Clear() { pixman_region32_clear(&region_); }

bool operator==(const Region& a, const Region& b) {
  if (a.IsEmpty() && b.IsEmpty()) return true;
  return pixman_region32_equal(&a.region_, &b.region_);
}

}  // namespace vitrelle::platform
