// The pixels of a straight line along an axis, against the pen's rule: a
// square of the pen's width on every step from the start point towards the
// end point (the end excluded), a one-pixel pen following its style, all of
// it cut to the area asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/PenStroke.h"

namespace vitrelle::platform {
namespace {

// The rule worked out step by step, for lines along an axis.
Region ByTheRule(Point a, Point b, int width, bool (*on)(std::int64_t), const Rect& within) {
  Region out;
  const int sx = b.x > a.x ? 1 : b.x < a.x ? -1 : 0;
  const int sy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  const int lo = width / 2;
  for (int i = 0; i < steps; ++i) {
    if (!on(i)) continue;
    const int x = a.x + sx * i, y = a.y + sy * i;
    Region square(Rect{x - lo, y - lo, x - lo + width, y - lo + width});
    out.Union(square.Intersect(within));
  }
  return out;
}

bool Always(std::int64_t) { return true; }
bool Dotted(std::int64_t step) { return step % 6 < 3; }  // dot: 3 on, 3 off

std::string Describe(const Region& r) {
  std::string s;
  for (const pixman_box32_t& b : r.Boxes()) {
    s += "[" + std::to_string(b.x1) + "," + std::to_string(b.y1) + "," + std::to_string(b.x2) +
         "," + std::to_string(b.y2) + "]";
  }
  return s.empty() ? "empty" : s;
}

TEST(PenStrokeTest, LinesAlongAnAxisCoverTheSquaresOfTheirSteps) {
  const struct {
    const char* name;
    Point a, b;
  } lines[] = {
      {"Right", {2, 5}, {14, 5}}, {"Left", {14, 5}, {2, 5}},   {"Down", {6, 1}, {6, 13}},
      {"Up", {6, 13}, {6, 1}},    {"OneStep", {3, 3}, {4, 3}}, {"Long", {-40, 7}, {60, 7}},
  };
  const struct {
    const char* name;
    Rect within;
  } areas[] = {
      {"Everything", {-1000, -1000, 1000, 1000}},
      {"CutsTheStart", {4, 0, 40, 40}},
      {"CutsTheEnd", {0, 0, 9, 9}},
      {"AcrossTheMiddle", {5, 4, 8, 7}},
      {"HalfThePensWidth", {0, 6, 40, 40}},
      {"Beside", {20, 20, 30, 30}},
  };
  const struct {
    PenStyle style;
    int width;
    bool (*on)(std::int64_t);
  } pens[] = {
      {PenStyle::kSolid, 1, Always},
      {PenStyle::kSolid, 2, Always},
      {PenStyle::kSolid, 3, Always},
      {PenStyle::kSolid, 6, Always},
      {PenStyle::kDot, 1, Dotted},
      {PenStyle::kDot, 3, Always},  // a wide pen is solid whatever its style
  };
  for (const auto& line : lines) {
    for (const auto& area : areas) {
      for (const auto& pen : pens) {
        SCOPED_TRACE(std::string(line.name) + " in " + area.name + ", width " +
                     std::to_string(pen.width) +
                     (pen.style == PenStyle::kDot ? ", dotted" : ", solid"));
        const Region drawn = PenStroke(pen.width, pen.style).Line(line.a, line.b, area.within);
        const Region expected = ByTheRule(line.a, line.b, pen.width, pen.on, area.within);
        EXPECT_TRUE(drawn == expected) << Describe(drawn) << " against " << Describe(expected);
      }
    }
  }
}

}  // namespace
}  // namespace vitrelle::platform
