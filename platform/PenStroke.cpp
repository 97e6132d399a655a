#include "platform/PenStroke.h"

#include <algorithm>
#include <cstdlib>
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

bool PenStroke::IsOn(int step) const {
  if (width_ > 1) return true;
  const std::span<const int> pattern = PatternOf(style_);
  if (pattern.empty()) return true;
  int period = 0;
  for (int len : pattern) period += len;
  int pos = step % period;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pos < pattern[i]) return i % 2 == 0;
    pos -= pattern[i];
  }
  return true;
}

Region PenStroke::Line(Point a, Point b) const {
  if (style_ == PenStyle::kTransparent) return Region();
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  const int steps = dx > dy ? dx : dy;
  const int lo = width_ / 2;  // the square around each step: [p - lo, p - lo + width)
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(steps);
  int x = a.x, y = a.y;
  int err = dx - dy;
  for (int i = 0; i < steps; ++i) {
    if (IsOn(i)) {
      const pixman_box32_t box{x - lo, y - lo, x - lo + width_, y - lo + width_};
      // Runs along a row merge into one box.
      if (!boxes.empty() && boxes.back().y1 == box.y1 && boxes.back().y2 == box.y2 &&
          box.x1 <= boxes.back().x2 && box.x2 >= boxes.back().x1) {
        boxes.back().x1 = std::min(boxes.back().x1, box.x1);
        boxes.back().x2 = std::max(boxes.back().x2, box.x2);
      } else {
        boxes.push_back(box);
      }
    }
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
  return Region::FromBoxes(boxes);
}

}  // namespace vitrelle::platform
