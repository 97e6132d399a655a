// Regions: elliptic shapes, combination, window regions' ownership, and the
// Region value type's own shortcuts for rectangles against pixman's results.
#include <pixman.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/GdiObjects.h"
#include "platform/Region.h"

namespace vitrelle::testing {
namespace {

class RegionTest : public PlatformTest {};

// The spans of each row of a region, as [left, right) pairs.
std::vector<std::pair<int, int>> RowSpans(HRGN rgn, int y, int width) {
  std::vector<std::pair<int, int>> spans;
  for (int x = 0; x < width; ++x) {
    if (!PtInRegion(rgn, x, y)) continue;
    if (!spans.empty() && spans.back().second == x) {
      spans.back().second = x + 1;
    } else {
      spans.push_back({x, x + 1});
    }
  }
  return spans;
}

TEST_F(RegionTest, EllipseTakesThePixelsWhoseCentresLieInside) {
  const HRGN disc = CreateEllipticRgn(0, 0, 14, 14);
  Rect box;
  EXPECT_EQ(GetRgnBox(disc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (Rect{0, 0, 14, 14}));
  // Worked out by hand from the centre rule: rows 0..3 narrow in 1 pixel per
  // side per row from [4, 10); rows 4..9 are full; the bottom mirrors the top.
  const int left_of_row[14] = {4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
  for (int y = 0; y < 14; ++y) {
    const std::vector<std::pair<int, int>> want = {{left_of_row[y], 14 - left_of_row[y]}};
    EXPECT_EQ(RowSpans(disc, y, 16), want) << "row " << y;
  }
  EXPECT_FALSE(PtInRegion(disc, 7, 14));
  DeleteObject(disc);
}

// The last ellipse made is kept for the next one of the same box: every
// region made is the ellipse of its own box, worked out afresh, whichever box
// came before it (the same, one edge moved, the corners given the other way
// round), and changing one made changes none made after it.
TEST_F(RegionTest, EachEllipticRegionIsTheEllipseOfItsOwnBox) {
  const Rect boxes[] = {{0, 0, 14, 14}, {0, 0, 14, 14}, {1, 0, 14, 14}, {0, 0, 14, 14},
                        {0, 1, 14, 14}, {0, 0, 15, 14}, {0, 0, 14, 13}, {14, 14, 0, 0},
                        {0, 0, 14, 14}, {-3, 2, 30, 9}, {0, 0, 14, 14}};
  const HRGN square = CreateRectRgn(0, 0, 3, 3);
  for (const Rect& b : boxes) {
    const HRGN made = CreateEllipticRgn(b.left, b.top, b.right, b.bottom);
    const Rect box{std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
                   std::max(b.top, b.bottom)};
    EXPECT_TRUE(desktop().gdi().FindRegion(made)->region == Region::Ellipse(box))
        << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    CombineRgn(made, made, square, RGN_OR);  // no later region may see this
    DeleteObject(made);
  }
  DeleteObject(square);
}

TEST_F(RegionTest, DegenerateAndReversedBoxes) {
  const struct {
    Rect corners;
    int type;
    Rect box;
  } cases[] = {
      {{0, 0, 1, 1}, SIMPLEREGION, {0, 0, 1, 1}},
      {{0, 0, 0, 5}, NULLREGION, {}},
      {{5, 5, 2, 2}, SIMPLEREGION, {2, 2, 5, 5}},    // 3 x 3: every centre is inside
      {{0, 0, 40, 2}, SIMPLEREGION, {3, 0, 37, 2}},  // both rows span [3, 37)
  };
  for (const auto& c : cases) {
    const HRGN r =
        CreateEllipticRgn(c.corners.left, c.corners.top, c.corners.right, c.corners.bottom);
    Rect box{-1, -1, -1, -1};
    EXPECT_EQ(GetRgnBox(r, &box), c.type) << c.corners.right;
    EXPECT_EQ(box, c.box) << c.corners.right;
    DeleteObject(r);
  }
}

TEST_F(RegionTest, CombineModes) {
  const struct {
    const char* name;
    int mode;
    Rect b;
    int type;
    std::vector<Point> inside, outside;
  } cases[] = {
      {"And", RGN_AND, {5, 5, 15, 15}, SIMPLEREGION, {{5, 5}, {9, 9}}, {{4, 5}, {10, 9}}},
      {"Or", RGN_OR, {5, 5, 15, 15}, COMPLEXREGION, {{0, 0}, {14, 14}}, {{12, 2}, {2, 12}}},
      {"Xor", RGN_XOR, {5, 5, 15, 15}, COMPLEXREGION, {{0, 0}, {14, 14}}, {{7, 7}, {12, 2}}},
      {"Diff", RGN_DIFF, {5, 5, 15, 15}, COMPLEXREGION, {{0, 0}, {9, 4}}, {{7, 7}, {14, 14}}},
      {"Copy", RGN_COPY, {50, 50, 60, 60}, SIMPLEREGION, {{0, 0}, {9, 9}}, {{50, 50}}},
      {"AndDisjoint", RGN_AND, {20, 20, 30, 30}, NULLREGION, {}, {{0, 0}, {25, 25}}},
  };
  for (const auto& c : cases) {
    const HRGN a = CreateRectRgn(0, 0, 10, 10);
    const HRGN b = CreateRectRgn(c.b.left, c.b.top, c.b.right, c.b.bottom);
    const HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.name;
    for (Point p : c.inside) EXPECT_TRUE(PtInRegion(out, p.x, p.y)) << c.name;
    for (Point p : c.outside) EXPECT_FALSE(PtInRegion(out, p.x, p.y)) << c.name;
    // The same result built in place, the other way round where it commutes.
    if (c.mode == RGN_OR || c.mode == RGN_AND || c.mode == RGN_XOR) {
      EXPECT_EQ(CombineRgn(b, b, a, c.mode), c.type);
      EXPECT_TRUE(EqualRgn(out, b)) << c.name;
    }
    for (HRGN r : {a, b, out}) DeleteObject(r);
  }
  EXPECT_EQ(desktop().Counts().regions, 0);
}

TEST_F(RegionTest, AWindowOwnsItsRegionAndDeletesTheOneItReplaces) {
  HWND w = MakeWindow({.rect = Rect::FromXYWH(10, 10, 50, 50)});
  HWND other = MakeWindow({.rect = Rect::FromXYWH(100, 10, 50, 50)});
  const HRGN first = CreateEllipticRgn(0, 0, 50, 50);
  ASSERT_NE(SetWindowRgn(w, first, TRUE), 0);
  EXPECT_EQ(desktop().Counts().regions, 1);
  EXPECT_FALSE(DeleteObject(first));               // the window's now
  EXPECT_EQ(SetWindowRgn(other, first, TRUE), 0);  // and nobody else's
  EXPECT_EQ(CombineRgn(first, first, first, RGN_COPY), ERROR);

  const HRGN second = CreateRectRgn(0, 0, 20, 20);
  ASSERT_NE(SetWindowRgn(w, second, TRUE), 0);
  EXPECT_EQ(desktop().Counts().regions, 1);
  Rect box;
  EXPECT_EQ(GetRgnBox(first, &box), ERROR);  // deleted

  const HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, copy), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(copy, second));
  ASSERT_NE(SetWindowRgn(w, 0, TRUE), 0);
  EXPECT_EQ(GetWindowRgn(w, copy), ERROR);
  EXPECT_EQ(desktop().Counts().regions, 1);  // the copy
  DeleteObject(copy);
  EXPECT_EQ(desktop().Counts().regions, 0);
}

// Region works out one rectangle against another itself, without pixman. Every
// arrangement of two rectangles on a small grid (apart, touching, crossing,
// nested, sharing edges), and each against empty and two-rectangle regions,
// must give what pixman's own operations give: the same pixels, rectangles
// and extents.
TEST(RegionValueTest, OperationsOnRectanglesGiveWhatPixmanGives) {
  std::vector<Rect> rects;
  const int edges[] = {0, 2, 4, 6};
  for (int x1 : edges)
    for (int x2 : edges)
      for (int y1 : edges)
        for (int y2 : edges)
          if (x1 < x2 && y1 < y2) rects.push_back({x1, y1, x2, y2});
  // The operands: every rectangle, nothing, and a few regions of two bands.
  std::vector<Region> operands;
  for (const Rect& r : rects) operands.emplace_back(r);
  operands.emplace_back();
  for (const Rect& r : {Rect{0, 0, 2, 2}, Rect{3, 1, 6, 5}, Rect{1, 3, 5, 6}}) {
    Region two(Rect{2, 2, 4, 4});
    two.Union(Region(r));
    ASSERT_GT(two.RectCount(), 1);
    operands.push_back(two);
  }

  const auto expect_same = [](const Region& got, const pixman_region32_t& want,
                              const std::string& what) {
    const bool want_empty = !pixman_region32_not_empty(&want);
    ASSERT_EQ(got.IsEmpty(), want_empty) << what;
    if (want_empty) return;
    EXPECT_TRUE(pixman_region32_equal(got.get(), &want)) << what;
    EXPECT_EQ(got.RectCount(), pixman_region32_n_rects(&want)) << what;
    const pixman_box32_t* e = pixman_region32_extents(&want);
    EXPECT_EQ(got.Extents(), (Rect{e->x1, e->y1, e->x2, e->y2})) << what;
    EXPECT_EQ(got.Boxes().size(), static_cast<std::size_t>(pixman_region32_n_rects(&want))) << what;
  };
  const auto name = [](const Region& r) {
    const Rect e = r.Extents();
    return std::to_string(r.RectCount()) + " rects in (" + std::to_string(e.left) + "," +
           std::to_string(e.top) + ")-(" + std::to_string(e.right) + "," +
           std::to_string(e.bottom) + ")";
  };
  using PixmanOp =
      pixman_bool_t (*)(pixman_region32_t*, const pixman_region32_t*, const pixman_region32_t*);
  const struct {
    const char* op;
    PixmanOp pixman;
    Region& (Region::*ours)(const Region&);
    Region& (Region::*ours_by_rect)(const Rect&);  // null: no such form
  } ops[] = {
      {"Intersect", pixman_region32_intersect, &Region::Intersect, &Region::Intersect},
      {"Union", pixman_region32_union, &Region::Union, &Region::Union},
      {"Subtract", pixman_region32_subtract, &Region::Subtract, nullptr},
  };
  for (const Region& a : operands) {
    for (const Region& b : operands) {
      for (const auto& op : ops) {
        const std::string what = name(a) + " " + op.op + " " + name(b);
        pixman_region32_t want;
        pixman_region32_init(&want);
        op.pixman(&want, a.get(), b.get());
        Region got(a);
        (got.*op.ours)(b);
        expect_same(got, want, what);
        // The forms taking a rectangle give the same.
        if (op.ours_by_rect && b.RectCount() <= 1) {
          Region by_rect(a);
          (by_rect.*op.ours_by_rect)(b.Extents());
          expect_same(by_rect, want, what + " (as a rectangle)");
        }
        // Subtracting without splitting gives the same, or leaves the region
        // as it was when the result has more rectangles.
        if (op.pixman == pixman_region32_subtract) {
          Region kept(a);
          const bool splits = pixman_region32_n_rects(&want) > a.RectCount();
          EXPECT_EQ(kept.SubtractWithoutSplitting(b), !splits) << what;
          if (splits) {
            EXPECT_TRUE(kept == a) << what << " (without splitting)";
          } else {
            expect_same(kept, want, what + " (without splitting)");
          }
        }
        // A copy of the result is the same region.
        Region copy;
        copy = got;
        expect_same(Region(copy), want, what + " (copied)");
        pixman_region32_fini(&want);
      }
    }
  }
}

// An ellipse is built band by band, in the form pixman keeps: for boxes of
// every kind (round, flat, tall, odd and even, one pixel, off the origin) and
// parts of them, it must be the region pixman makes of its rows, rectangle
// for rectangle, and pass pixman's own check.
TEST(RegionValueTest, EllipsesAreWhatPixmanMakesOfTheirRows) {
  const Rect boxes[] = {{0, 0, 14, 14}, {0, 0, 13, 13}, {-7, 3, 9, 12}, {5, 5, 6, 6},
                        {0, 0, 40, 2},  {0, 0, 2, 40},  {3, 4, 33, 24}, {0, 0, 101, 57}};
  for (const Rect& box : boxes) {
    const Rect parts[] = {box,
                          {box.left, box.top, box.left + box.Width() / 2, box.bottom},
                          {box.left + 1, box.top + box.Height() / 3, box.right + 5, box.bottom - 1},
                          {box.right - 1, box.top, box.right + 3, box.bottom}};
    for (const Rect& within : parts) {
      const std::string what =
          "ellipse (" + std::to_string(box.left) + "," + std::to_string(box.top) + ")-(" +
          std::to_string(box.right) + "," + std::to_string(box.bottom) + ") within (" +
          std::to_string(within.left) + "," + std::to_string(within.right) + ")";
      const Region got = Region::Ellipse(box, within);
      // Its rows, one box per run of pixels, made a region by pixman.
      std::vector<pixman_box32_t> rows;
      for (int y = box.top; y < box.bottom; ++y) {
        int run = INT_MIN;
        for (int x = box.left - 1; x <= box.right; ++x) {
          const bool in = got.Contains({x, y});
          if (in && run == INT_MIN) run = x;
          if (!in && run != INT_MIN) {
            rows.push_back({run, y, x, y + 1});
            run = INT_MIN;
          }
        }
      }
      const Region want = Region::FromBoxes(rows);
      // (pixman's check knows only its own data for an empty region.)
      if (!got.IsEmpty()) {
        EXPECT_TRUE(pixman_region32_selfcheck(const_cast<pixman_region32_t*>(got.get()))) << what;
      }
      ASSERT_EQ(got.RectCount(), want.RectCount()) << what;
      EXPECT_EQ(got.Extents(), want.Extents()) << what;
      for (std::size_t i = 0; i < want.Boxes().size(); ++i) {
        const pixman_box32_t& g = got.Boxes()[i];
        const pixman_box32_t& w = want.Boxes()[i];
        EXPECT_EQ((Rect{g.x1, g.y1, g.x2, g.y2}), (Rect{w.x1, w.y1, w.x2, w.y2}))
            << what << " #" << i;
      }
      EXPECT_EQ(got.Area(), want.Area()) << what;
    }
  }
}

// Subtracting without splitting, from a box, regions of many rectangles
// (ellipses, an ellipse joined with bands that cover most of the box, the
// box less a hole) inside it, across its edges and around it: the result is pixman's, or the
// box as it was when pixman's has more than one rectangle.
TEST(RegionValueTest, SubtractingManyRectanglesWithoutSplittingGivesWhatPixmanGives) {
  const Rect box{10, 10, 30, 30};
  std::vector<Region> others;
  for (const Rect& e : {Rect{12, 12, 28, 28}, Rect{10, 10, 30, 30}, Rect{0, 0, 40, 40},
                        Rect{20, 5, 45, 35}, Rect{-20, -20, 11, 11}, Rect{5, 5, 35, 35}}) {
    others.push_back(Region::Ellipse(e));
  }
  // Within the box and of many rectangles, but leaving one band of it.
  Region most = Region::Ellipse({10, 10, 30, 20});
  most.Union(Region(Rect{10, 15, 30, 20}));
  others.push_back(most);
  Region all_but_band = Region::Ellipse({10, 14, 30, 30});
  all_but_band.Union(Region(Rect{10, 20, 30, 30}));
  others.push_back(all_but_band);
  // A box with a hole: four rectangles, whose subtraction leaves the hole.
  Region frame(box);
  frame.Subtract(Region(Rect{15, 15, 25, 25}));
  ASSERT_EQ(frame.RectCount(), 4);
  others.push_back(frame);
  for (const Region& other : others) {
    const Rect e = other.Extents();
    const std::string what = std::to_string(other.RectCount()) + " rects in (" +
                             std::to_string(e.left) + "," + std::to_string(e.top) + ")-(" +
                             std::to_string(e.right) + "," + std::to_string(e.bottom) + ")";
    pixman_region32_t want;
    pixman_region32_init(&want);
    const Region from(box);
    pixman_region32_subtract(&want, from.get(), other.get());
    Region kept(box);
    const bool splits = pixman_region32_n_rects(&want) > 1;
    EXPECT_EQ(kept.SubtractWithoutSplitting(other), !splits) << what;
    if (splits) {
      EXPECT_EQ(kept.Extents(), box) << what;
      EXPECT_EQ(kept.RectCount(), 1) << what;
    } else if (!pixman_region32_not_empty(&want)) {
      EXPECT_TRUE(kept.IsEmpty()) << what;
    } else {
      EXPECT_TRUE(pixman_region32_equal(kept.get(), &want)) << what;
    }
    pixman_region32_fini(&want);
  }
}

}  // namespace
}  // namespace vitrelle::testing
