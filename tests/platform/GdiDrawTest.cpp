// The drawing primitives, checked pixel by pixel on a memory DC.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "PlatformFixture.h"

namespace vitrelle::testing {
namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 128);
constexpr int kW = 48, kH = 32;

class DrawTest : public PlatformTest {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(0);
    bmp_ = CreateCompatibleBitmap(dc_, kW, kH);
    old_ = SelectObject(dc_, bmp_);
    FillSolidRect(dc_, {0, 0, kW, kH}, kPaper);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bmp_);
    EXPECT_EQ(desktop().Counts(), ObjectCounts{});
  }

  // Every pixel is ink exactly where `inked` says.
  void ExpectInk(const std::function<bool(int, int)>& inked) {
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        ASSERT_EQ(GetPixel(dc_, x, y), inked(x, y) ? kInk : kPaper) << "at " << x << "," << y;
      }
    }
  }

  HDC dc_ = 0;
  HBITMAP bmp_ = 0;
  HGDIOBJ old_ = 0;
};

// --- lines --------------------------------------------------------------------

struct LineCase {
  const char* name;
  Point a, b;
  int width;
  PenStyle style;
  std::function<bool(int, int)> inked;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineTest : public DrawTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, CoversItsPixelsAndNotTheEndPoint) {
  const LineCase& c = GetParam();
  ASSERT_TRUE(DrawLine(dc_, c.a.x, c.a.y, c.b.x, c.b.y, kInk, c.width, c.style));
  ExpectInk(c.inked);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v < hi; }

INSTANTIATE_TEST_SUITE_P(
    Pens, LineTest,
    ::testing::Values(
        LineCase{"Horizontal",
                 {10, 10},
                 {20, 10},
                 1,
                 PenStyle::kSolid,
                 [](int x, int y) { return y == 10 && InRange(x, 10, 20); }},
        LineCase{"VerticalUpwards",
                 {5, 20},
                 {5, 10},
                 1,
                 PenStyle::kSolid,
                 [](int x, int y) { return x == 5 && InRange(y, 11, 21); }},
        LineCase{"Diagonal",
                 {0, 0},
                 {6, 6},
                 1,
                 PenStyle::kSolid,
                 [](int x, int y) { return x == y && x < 6; }},
        LineCase{"Steep",
                 {2, 0},
                 {4, 8},
                 1,
                 PenStyle::kSolid,
                 [](int x, int y) {
                   // x = 2 + y / 4 rounded, halves towards the start
                   return InRange(y, 0, 8) && x == 2 + (y + 1) / 4;
                 }},
        LineCase{"Point", {7, 7}, {7, 7}, 1, PenStyle::kSolid, [](int, int) { return false; }},
        LineCase{"Wide",
                 {10, 10},
                 {20, 10},
                 3,
                 PenStyle::kSolid,
                 [](int x, int y) { return InRange(y, 9, 12) && InRange(x, 9, 21); }},
        LineCase{"Dash",
                 {0, 3},
                 {48, 3},
                 1,
                 PenStyle::kDash,
                 [](int x, int y) { return y == 3 && x % 24 < 18; }},
        LineCase{"Dot",
                 {0, 3},
                 {40, 3},
                 1,
                 PenStyle::kDot,
                 [](int x, int y) { return y == 3 && x < 40 && x % 6 < 3; }},
        LineCase{"DashDot",
                 {0, 3},
                 {48, 3},
                 1,
                 PenStyle::kDashDot,
                 [](int x, int y) { return y == 3 && (x % 24 < 9 || InRange(x % 24, 15, 18)); }},
        LineCase{"DashDotDot",
                 {0, 3},
                 {48, 3},
                 1,
                 PenStyle::kDashDotDot,
                 [](int x, int y) {
                   const int p = x % 24;
                   return y == 3 && (p < 9 || InRange(p, 12, 15) || InRange(p, 18, 21));
                 }},
        LineCase{"WideDashIsSolid",
                 {0, 3},
                 {30, 3},
                 2,
                 PenStyle::kDash,
                 [](int x, int y) { return InRange(y, 2, 4) && InRange(x, -1, 30); }},
        LineCase{"Transparent",
                 {0, 3},
                 {30, 3},
                 1,
                 PenStyle::kTransparent,
                 [](int, int) { return false; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Straight lines and rectangle frames land where their pixels are, whatever
// the viewport origin and whatever the shape of the clip: one rectangle,
// several, or none of the drawing.
TEST_F(DrawTest, LinesAndFramesFollowTheOriginAndEveryShapeOfClip) {
  // A pen's square on every step from a towards b (b excluded), in logical
  // coordinates; a one-pixel dotted pen only on its dots (an inside-solid
  // pen is solid).
  struct Stroke {
    Point a, b;
    int width;
    PenStyle style;
  };
  auto on_stroke = [](const Stroke& s, int x, int y) {
    // Lines along an axis only: the steps whose square can hold the pixel
    // lie within a pen's width of it along the line.
    const bool horizontal = s.a.y == s.b.y;
    const int start = horizontal ? s.a.x : s.a.y, stop = horizontal ? s.b.x : s.b.y;
    const int across = horizontal ? s.a.y : s.a.x;
    const int along = horizontal ? x : y, off = horizontal ? y : x;
    const int sign = stop > start ? 1 : -1, steps = std::abs(stop - start);
    const int lo = s.width / 2;
    if (!InRange(off, across - lo, across - lo + s.width)) return false;
    for (int p = along + lo - s.width + 1; p <= along + lo; ++p) {
      const int i = (p - start) * sign;
      if (i < 0 || i >= steps) continue;
      if (s.style == PenStyle::kDot && s.width == 1 && i % 6 >= 3) continue;
      return true;
    }
    return false;
  };
  // The frame's band: inside the rectangle, outside it less the width.
  struct Frame {
    Rect rect;
    int width;
  };
  auto on_frame = [](const Frame& f, int x, int y) {
    const int w = f.width < 1 ? 1 : f.width;
    const bool in = InRange(x, f.rect.left, f.rect.right) && InRange(y, f.rect.top, f.rect.bottom);
    const bool inside = InRange(x, f.rect.left + w, f.rect.right - w) &&
                        InRange(y, f.rect.top + w, f.rect.bottom - w);
    return in && !inside;
  };
  const struct {
    const char* name;
    std::vector<Rect> clip;  // bitmap coordinates; none: no clip
  } clips[] = {
      {"NoClip", {}},
      {"OneRectangle", {{6, 4, 30, 20}}},
      {"TwoRectangles", {{0, 0, 14, 32}, {20, 8, 48, 14}}},
      {"MissesTheDrawing", {{46, 30, 48, 32}}},
  };
  const Point origins[] = {{0, 0}, {7, -3}};
  // What is drawn: a line (end points, width, style), or a frame (rect,
  // width) when `frame` is set.
  struct Drawing {
    const char* name;
    Stroke stroke;
    bool frame = false;
    Frame box = {};
  };
  const Drawing drawings[] = {
      {"RightThin", {{2, 9}, {40, 9}, 1, PenStyle::kSolid}},
      {"LeftWide", {{40, 12}, {3, 12}, 3, PenStyle::kSolid}},
      {"DownEvenWidth", {{10, 1}, {10, 30}, 2, PenStyle::kSolid}},
      {"UpInsideSolid", {{21, 28}, {21, 2}, 1, PenStyle::kInsideSolid}},
      {"Dotted", {{0, 10}, {44, 10}, 1, PenStyle::kDot}},
      {"BeyondTheBitmap", {{-100000, 13}, {100000, 13}, 4, PenStyle::kSolid}},
      {"FrameThin", {}, true, {{4, 3, 30, 25}, 1}},
      {"FrameWide", {}, true, {{2, 2, 40, 28}, 5}},
      {"FrameOfNoWidth", {}, true, {{8, 6, 20, 16}, 0}},
      {"FrameWithNoInside", {}, true, {{8, 6, 20, 16}, 6}},
      {"FrameOfAnEmptyRectangle", {}, true, {{20, 6, 8, 16}, 2}},
  };
  for (const auto& clip : clips) {
    for (const Point origin : origins) {
      for (const auto& drawing : drawings) {
        SCOPED_TRACE(std::string(drawing.name) + " through " + clip.name + " from " +
                     std::to_string(origin.x) + "," + std::to_string(origin.y));
        FillSolidRect(dc_, {0, 0, kW, kH}, kPaper);
        HRGN rgn = 0;
        if (!clip.clip.empty()) {
          rgn = CreateRectRgn(0, 0, 0, 0);
          for (const Rect& r : clip.clip) {
            const HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            CombineRgn(rgn, rgn, part, RGN_OR);
            DeleteObject(part);
          }
          SelectClipRgn(dc_, rgn);
        }
        SetViewportOrgEx(dc_, origin.x, origin.y, nullptr);
        const Stroke& l = drawing.stroke;
        if (drawing.frame) {
          FrameRectangle(dc_, drawing.box.rect, kInk, drawing.box.width);
        } else {
          DrawLine(dc_, l.a.x, l.a.y, l.b.x, l.b.y, kInk, l.width, l.style);
        }
        SetViewportOrgEx(dc_, 0, 0, nullptr);
        SelectClipRgn(dc_, 0);
        if (rgn) DeleteObject(rgn);
        ExpectInk([&](int x, int y) {
          bool clipped_in = clip.clip.empty();
          for (const Rect& r : clip.clip) clipped_in |= r.Contains({x, y});
          const int lx = x - origin.x, ly = y - origin.y;
          return clipped_in &&
                 (drawing.frame ? on_frame(drawing.box, lx, ly) : on_stroke(l, lx, ly));
        });
      }
    }
  }
}

// --- shapes -------------------------------------------------------------------

TEST_F(DrawTest, FilledEllipseIsExactlyTheEllipticRegion) {
  const Rect box{3, 4, 33, 24};
  const HRGN rgn = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
  ASSERT_TRUE(FillEllipse(dc_, box, kInk));
  ExpectInk([&](int x, int y) { return PtInRegion(rgn, x, y) != FALSE; });
  DeleteObject(rgn);
}

TEST_F(DrawTest, EllipseFrameIsTheRingBetweenTwoEllipses) {
  const HRGN outer = CreateEllipticRgn(3, 4, 33, 24);
  const HRGN inner = CreateEllipticRgn(5, 6, 31, 22);
  ASSERT_TRUE(FrameEllipse(dc_, {3, 4, 33, 24}, kInk, 2));
  ExpectInk([&](int x, int y) { return PtInRegion(outer, x, y) && !PtInRegion(inner, x, y); });
  DeleteObject(outer);
  DeleteObject(inner);
}

TEST_F(DrawTest, RectangleFrameHasTheGivenWidthInside) {
  ASSERT_TRUE(FrameRectangle(dc_, {4, 5, 20, 15}, kInk, 2));
  ExpectInk([](int x, int y) {
    return InRange(x, 4, 20) && InRange(y, 5, 15) && !(InRange(x, 6, 18) && InRange(y, 7, 13));
  });
}

TEST_F(DrawTest, ViewportOriginAndClipMoveAndNarrowTheDrawing) {
  Point old{-1, -1};
  ASSERT_TRUE(SetViewportOrgEx(dc_, 10, 5, &old));
  EXPECT_EQ(old, (Point{0, 0}));
  EXPECT_EQ(IntersectClipRect(dc_, 0, 0, 8, 100), SIMPLEREGION);  // x 10..17 on the bitmap
  ASSERT_TRUE(FillSolidRect(dc_, {-5, 0, 20, 3}, kInk));
  Rect clip;
  EXPECT_EQ(GetClipBox(dc_, &clip), SIMPLEREGION);
  EXPECT_EQ(clip, (Rect{0, 0, 8, kH - 5}));
  EXPECT_EQ(GetPixel(dc_, 0, 0), kInk);       // logical (0, 0) is the bitmap's (10, 5)
  EXPECT_EQ(GetPixel(dc_, -10, -5), kPaper);  // and logical (-10, -5) its corner
  EXPECT_EQ(SelectClipRgn(dc_, 0), SIMPLEREGION);
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  ExpectInk([](int x, int y) { return InRange(x, 10, 18) && InRange(y, 5, 8); });
}

TEST_F(DrawTest, SetPixelWritesInsideTheClipOnly) {
  const HRGN rgn = CreateRectRgn(0, 0, 10, 10);
  SelectClipRgn(dc_, rgn);
  DeleteObject(rgn);  // the DC keeps its own copy
  EXPECT_EQ(SetPixel(dc_, 3, 4, kInk), kInk);
  EXPECT_EQ(SetPixel(dc_, 12, 4, kInk), CLR_INVALID);
  ExpectInk([](int x, int y) { return x == 3 && y == 4; });
}

TEST_F(DrawTest, FillColorBlockFillsEachPixelButTheLeftOutInTheClip) {
  // A 3 x 2 block at logical (1, 1), the viewport at (4, 2): on the bitmap
  // at (5, 3); its middle top pixel is left out, and the clip cuts its
  // right column off.
  const COLORREF kRed = RGB(255, 0, 0);
  const COLORREF block[] = {kInk, CLR_INVALID, kRed, kRed, kInk, kInk};
  SetViewportOrgEx(dc_, 4, 2, nullptr);
  IntersectClipRect(dc_, -4, -2, 3, 10);  // x up to 7 on the bitmap
  ASSERT_TRUE(FillColorBlock(dc_, 1, 1, 3, 2, block));
  // Bad sizes draw nothing.
  EXPECT_FALSE(FillColorBlock(dc_, 0, 0, 2, 2, block));
  EXPECT_FALSE(FillColorBlock(dc_, 0, 0, -3, -2, block));
  SelectClipRgn(dc_, 0);
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const COLORREF expected = (x == 5 && y == 3) || (x == 6 && y == 4) ? kInk
                                : x == 5 && y == 4                       ? kRed
                                                                         : kPaper;
      ASSERT_EQ(GetPixel(dc_, x, y), expected) << "at " << x << "," << y;
    }
  }
}

TEST_F(DrawTest, InvertPixelsInvertsEachPointInTheClipInTurn) {
  // Paper inverted is black, ink inverted is RGB(255, 255, 127).
  SetPixel(dc_, 5, 5, kInk);
  const HRGN rgn = CreateEllipticRgn(0, 0, 20, 20);  // a clip of many rectangles
  SelectClipRgn(dc_, rgn);
  DeleteObject(rgn);
  SetViewportOrgEx(dc_, 1, 1, nullptr);
  // Logical (4, 4) is the ink at (5, 5); (3, 10) is listed twice, so it is
  // paper again; (0, 0), (18, 0) and (30, 3) lie outside the ellipse.
  const Point points[] = {{4, 4}, {2, 9}, {9, 2}, {2, 9}, {-1, -1}, {17, -1}, {29, 2}};
  ASSERT_TRUE(InvertPixels(dc_, points));
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  SelectClipRgn(dc_, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const COLORREF expected = x == 5 && y == 5    ? RGB(255, 255, 127)
                                : x == 10 && y == 3 ? RGB(0, 0, 0)
                                                    : kPaper;
      ASSERT_EQ(GetPixel(dc_, x, y), expected) << "at " << x << "," << y;
    }
  }
}

// Runs of points invert what InvertPixels of their points listed one by one
// inverts: cut to a rectangle of clip at once and to a region of many point
// by point, for steps along, across and against the axes, and for runs that
// start, end or pass wholly outside the clip.
TEST_F(DrawTest, InvertPointRunsInvertsWhatItsPointsListedInvert) {
  constexpr int kFarX = std::numeric_limits<int>::max() - 4;
  const struct {
    const char* name;
    std::vector<PointRun> runs;
  } cases[] = {
      {"a dotted row", {{{0, 3}, {2, 0}, 30}}},
      {"a dotted column through the clip's top and bottom", {{{7, -9}, {0, 2}, 30}}},
      {"against both axes", {{{40, 25}, {-3, -1}, 20}}},
      {"a diagonal from outside", {{{-20, -30}, {1, 1}, 60}}},
      {"one point twice, then beside it", {{{5, 5}, {0, 0}, 2}, {{6, 5}, {0, 0}, 3}}},
      {"wholly outside", {{{-5, 2}, {0, 1}, 10}, {{2, 40}, {1, 0}, 10}}},
      {"nothing", {{{3, 3}, {1, 0}, 0}, {{3, 3}, {1, 0}, -4}}},
      {"from far beyond the int range",
       {{{9, std::numeric_limits<int>::min()}, {0, 1 << 20}, 4096}}},
      // Listed below, the points of this one that can show: row 6 from x = 63 down.
      {"from the int range's end, longer than it", {{{kFarX, 6}, {-1, 0}, std::int64_t{1} << 33}}},
  };
  const struct {
    const char* name;
    HRGN (*make)();
  } clips[] = {
      {"rectangle", [] { return CreateRectRgn(2, 1, 30, 20); }},
      {"ellipse", [] { return CreateEllipticRgn(0, 0, 28, 22); }},
  };
  HDC reference = CreateCompatibleDC(0);
  HBITMAP reference_bmp = CreateCompatibleBitmap(reference, kW, kH);
  HGDIOBJ reference_old = SelectObject(reference, reference_bmp);
  for (const auto& clip : clips) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " in a " << clip.name);
      std::vector<Point> points;
      for (const PointRun& run : c.runs) {
        if (run.first.x == kFarX) {
          for (int x = 63; x >= -64; --x) points.push_back({x, 6});
          continue;
        }
        for (std::int64_t i = 0; i < run.count; ++i) {
          const std::int64_t x = run.first.x + i * run.step.x, y = run.first.y + i * run.step.y;
          if (x >= -64 && y >= -64 && x < 64 && y < 64)  // the rest lies off the bitmap
            points.push_back({static_cast<int>(x), static_cast<int>(y)});
        }
      }
      for (HDC dc : {dc_, reference}) {
        FillSolidRect(dc, {0, 0, kW, kH}, kPaper);
        SetPixel(dc, 9, 7, kInk);
        const HRGN rgn = clip.make();
        SelectClipRgn(dc, rgn);
        DeleteObject(rgn);
        SetViewportOrgEx(dc, 1, 2, nullptr);
      }
      ASSERT_TRUE(InvertPointRuns(dc_, c.runs));
      ASSERT_TRUE(InvertPixels(reference, points));
      int differ = 0, inverted = 0;
      for (HDC dc : {dc_, reference}) {
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SelectClipRgn(dc, 0);
      }
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          differ += GetPixel(dc_, x, y) != GetPixel(reference, x, y);
          inverted += GetPixel(reference, x, y) != (x == 9 && y == 7 ? kInk : kPaper);
        }
      }
      EXPECT_EQ(differ, 0);
      if (std::string(c.name) != "wholly outside" && std::string(c.name) != "nothing") {
        EXPECT_GT(inverted, 0) << "the case shows nothing";
      }
    }
  }
  SelectObject(reference, reference_old);
  DeleteDC(reference);
  DeleteObject(reference_bmp);
  EXPECT_FALSE(InvertPointRuns(0x7777, {}));
}

// A kept block of colours draws as the colours given each time do, and one
// whose size does not match its colours is refused as it is made.
TEST_F(DrawTest, AKeptColourBlockDrawsAsItsColours) {
  const COLORREF colors[] = {kInk, CLR_INVALID, RGB(255, 0, 0), RGB(1, 2, 3), kInk, CLR_INVALID};
  const ColorBlock block(3, 2, colors);
  ASSERT_TRUE(FillColorBlock(dc_, 4, 5, block));
  ASSERT_TRUE(FillColorBlock(dc_, 10, 5, 3, 2, colors));
  for (int y = 5; y < 7; ++y) {
    for (int x = 4; x < 7; ++x) {
      const COLORREF c = colors[(y - 5) * 3 + (x - 4)];
      ASSERT_EQ(GetPixel(dc_, x, y), c == CLR_INVALID ? kPaper : c) << x << "," << y;
      ASSERT_EQ(GetPixel(dc_, x + 6, y), GetPixel(dc_, x, y)) << x << "," << y;
    }
  }
  EXPECT_THROW(ColorBlock(2, 2, colors), std::invalid_argument);
  EXPECT_THROW(ColorBlock(-3, -2, colors), std::invalid_argument);
  EXPECT_FALSE(FillColorBlock(0x7777, 0, 0, block));
}

}  // namespace
}  // namespace vitrelle::testing
