#include "platform/Region.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace vitrelle::platform {
namespace {

void Check(pixman_bool_t ok) {
  if (!ok) throw std::bad_alloc();
}

}  // namespace

Region::Region() { pixman_region32_init(&region_); }

Region::Region(const Rect& rect) {
  if (rect.IsEmpty()) {
    pixman_region32_init(&region_);
  } else {
    pixman_region32_init_rect(&region_, rect.left, rect.top, rect.Width(), rect.Height());
  }
}

Region Region::FromBoxes(const std::vector<pixman_box32_t>& boxes) {
  Region r;
  pixman_region32_fini(&r.region_);
  Check(pixman_region32_init_rects(&r.region_, boxes.data(), static_cast<int>(boxes.size())));
  return r;
}

Region Region::Ellipse(const Rect& box) {
  if (box.IsEmpty()) return Region();
  const double a = box.Width() / 2.0;
  const double b = box.Height() / 2.0;
  const double cx = box.left + a;
  const double cy = box.top + b;
  std::vector<pixman_box32_t> spans;
  spans.reserve(box.Height());
  for (int y = box.top; y < box.bottom; ++y) {
    // Compute the top half and mirror it, so that rounding treats both halves
    // alike.
    const int mirror_y = box.top + box.bottom - 1 - y;
    if (mirror_y < y) break;
    const double dy = (y + 0.5 - cy) / b;
    const double t = 1.0 - dy * dy;
    if (t <= 0) continue;
    const double half = a * std::sqrt(t);
    int x0 = static_cast<int>(std::ceil(cx - half - 0.5 - 1e-9));
    x0 = std::max(x0, box.left);
    const int x1 = box.left + box.right - x0;
    if (x1 <= x0) continue;
    spans.push_back({x0, y, x1, y + 1});
    if (mirror_y != y) spans.push_back({x0, mirror_y, x1, mirror_y + 1});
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
  Check(pixman_region32_intersect_rect(&region_, &region_, rect.left, rect.top, rect.Width(),
                                       rect.Height()));
  return *this;
}

Region& Region::Union(const Region& other) {
  Check(pixman_region32_union(&region_, &region_, &other.region_));
  return *this;
}

Region& Region::Union(const Rect& rect) {
  if (rect.IsEmpty()) return *this;
  Check(pixman_region32_union_rect(&region_, &region_, rect.left, rect.top, rect.Width(),
                                   rect.Height()));
  return *this;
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

Region& Region::Translate(int dx, int dy) {
  pixman_region32_translate(&region_, dx, dy);
  return *this;
}

void Region::Clear() { pixman_region32_clear(&region_); }

bool operator==(const Region& a, const Region& b) {
  if (a.IsEmpty() && b.IsEmpty()) return true;
  return pixman_region32_equal(&a.region_, &b.region_);
}

}  // namespace vitrelle::platform
