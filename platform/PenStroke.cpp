#include "platform/PenStroke.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

namespace vitrelle::platform {
namespace {

constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

std::span<const int> PatternOf(PenStyle style) {
  switch (style) {
    case PenStyle::kDash:
      return kDash;
    case PenStyle::kDot:
      return kDot;
    case PenStyle::kDashDot:
      return kDashDot;
    case PenStyle::kDashDotDot:
      return kDashDotDot;
    default:
      return {};
  }
}

}  // namespace

PenStroke::PenStroke(int width, PenStyle style) : width_(width < 1 ? 1 : width), style_(style) {}

bool PenStroke::IsOn(std::int64_t step) const {
  if (width_ > 1) return true;
  const std::span<const int> pattern = PatternOf(style_);
  if (pattern.empty()) return true;
  int period = 0;
  for (int len : pattern) period += len;
  auto pos = static_cast<int>(step % period);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pos < pattern[i]) return i % 2 == 0;
    pos -= pattern[i];
  }
  return true;
}

Region PenStroke::Line(Point a, Point b) const {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  return Line(a, b, {kMin, kMin, kMax, kMax});
}

// The steps of a line that can show inside `within`: what both the walk and
// the rectangle of a line along an axis start from.
struct PenStroke::Steps {
  std::int64_t major = 0, minor = 0;
  int sx = 1, sy = 1;
  bool x_major = true;
  std::int64_t lo = 0;  // the square around each step: [p - lo, p - lo + width)
  std::int64_t first = 0, last = -1;
};

PenStroke::Steps PenStroke::StepsWithin(Point a, Point b, const Rect& within) const {
  Steps s;
  const std::int64_t dx = std::abs(std::int64_t{b.x} - a.x);
  const std::int64_t dy = std::abs(std::int64_t{b.y} - a.y);
  s.sx = a.x < b.x ? 1 : -1;
  s.sy = a.y < b.y ? 1 : -1;
  s.x_major = dx >= dy;
  s.major = s.x_major ? dx : dy;
  s.minor = s.x_major ? dy : dx;
  s.lo = width_ / 2;
  // The steps whose square can meet `within` along the major axis.
  const std::int64_t start = s.x_major ? a.x : a.y;
  const int step_sign = s.x_major ? s.sx : s.sy;
  const std::int64_t first_p =
      std::int64_t{s.x_major ? within.left : within.top} + s.lo - width_ + 1;
  const std::int64_t last_p = std::int64_t{s.x_major ? within.right : within.bottom} + s.lo - 1;
  const std::int64_t first = step_sign > 0 ? first_p - start : start - last_p;
  const std::int64_t last = step_sign > 0 ? last_p - start : start - first_p;
  s.first = std::max<std::int64_t>(first, 0);
  s.last = std::min<std::int64_t>(last, s.major - 1);
  return s;
}

bool PenStroke::IsSolid() const { return width_ > 1 || PatternOf(style_).empty(); }

std::optional<Rect> PenStroke::AxisRect(Point a, Point b, const Rect& within) const {
  if (style_ == PenStyle::kTransparent || !IsSolid()) return std::nullopt;
  if (a.x != b.x && a.y != b.y) return std::nullopt;
  if (a == b || within.IsEmpty()) return Rect{};
  const Steps s = StepsWithin(a, b, within);
  if (s.last < s.first) return Rect{};
  const std::int64_t start = s.x_major ? a.x : a.y;
  const int step_sign = s.x_major ? s.sx : s.sy;
  const std::int64_t near = start + step_sign * s.first, far = start + step_sign * s.last;
  const std::int64_t across = s.x_major ? a.y : a.x;
  const std::int64_t m1 = std::min(near, far) - s.lo, m2 = std::max(near, far) - s.lo + width_;
  const std::int64_t c1 = across - s.lo, c2 = across - s.lo + width_;
  const std::int64_t x1 = std::max<std::int64_t>(s.x_major ? m1 : c1, within.left);
  const std::int64_t y1 = std::max<std::int64_t>(s.x_major ? c1 : m1, within.top);
  const std::int64_t x2 = std::min<std::int64_t>(s.x_major ? m2 : c2, within.right);
  const std::int64_t y2 = std::min<std::int64_t>(s.x_major ? c2 : m2, within.bottom);
  if (x2 <= x1 || y2 <= y1) return Rect{};
  return Rect{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
              static_cast<int>(y2)};
}

// Step i of a line `major` steps long along its major axis has moved
// floor((2 i minor + major - 1) / (2 major)) steps along the minor axis: the
// closed form of the error-term walk (err = dx - dy; the minor coordinate
// moves when 2 err < major), so any step can be placed without walking to it.
// The product needs more than 64 bits for lines across the whole int range.
Region PenStroke::Line(Point a, Point b, const Rect& within) const {
  // A solid straight line along an axis covers one rectangle: its steps'
  // squares, clipped, placed at once (the walk below gives the same pixels).
  if (const std::optional<Rect> r = AxisRect(a, b, within)) return Region(*r);
  if (style_ == PenStyle::kTransparent || within.IsEmpty()) return Region();
  const Steps s = StepsWithin(a, b, within);
  if (s.major == 0) return Region();
  const std::int64_t major = s.major, minor = s.minor, lo = s.lo;
  const std::int64_t first = s.first, last = s.last;
  const int sx = s.sx, sy = s.sy;
  const bool x_major = s.x_major;

  std::vector<pixman_box32_t> boxes;
  if (last >= first)
    boxes.reserve(static_cast<std::size_t>(std::min<std::int64_t>(last - first + 1, 4096)));
  for (std::int64_t i = first; i <= last; ++i) {
    if (!IsOn(i)) continue;
    const auto moved = static_cast<std::int64_t>(
        (static_cast<__int128>(2) * i * minor + major - 1) / (static_cast<__int128>(2) * major));
    const std::int64_t x = a.x + sx * (x_major ? i : moved);
    const std::int64_t y = a.y + sy * (x_major ? moved : i);
    const std::int64_t x1 = std::max<std::int64_t>(x - lo, within.left);
    const std::int64_t y1 = std::max<std::int64_t>(y - lo, within.top);
    const std::int64_t x2 = std::min<std::int64_t>(x - lo + width_, within.right);
    const std::int64_t y2 = std::min<std::int64_t>(y - lo + width_, within.bottom);
    if (x2 <= x1 || y2 <= y1) continue;
    const pixman_box32_t box{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                             static_cast<int>(y2)};
    // Runs along a row merge into one box.
    if (!boxes.empty() && boxes.back().y1 == box.y1 && boxes.back().y2 == box.y2 &&
        box.x1 <= boxes.back().x2 && box.x2 >= boxes.back().x1) {
      boxes.back().x1 = std::min(boxes.back().x1, box.x1);
      boxes.back().x2 = std::max(boxes.back().x2, box.x2);
    } else {
      boxes.push_back(box);
    }
  }
  return Region::FromBoxes(boxes);
}

}  // namespace vitrelle::platform
