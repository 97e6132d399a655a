// Damage and repainting: what a change damages, what a pump shows.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Compositor.h"
#include "platform/Gdi.h"
#include "platform/ImageWrites.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/WindowSystem.h"

namespace vitrelle::testing {
namespace {

constexpr COLORREF kFormColor = RGB(10, 200, 30);
constexpr COLORREF kControlColor = RGB(250, 20, 20);
constexpr COLORREF kSiblingColor = RGB(20, 20, 250);

// A picture whose pixels tell where they are.
std::uint32_t Gradient(int x, int y) {
  return 0xFF000000u | ((x * 3 & 0xFF) << 16) | ((y * 5 & 0xFF) << 8) | ((x + y) & 0xFF);
}

PictureRef GradientPicture(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = Gradient(x, y);
  }
  return Picture::FromPixels(w, h, px.data(), w * 4);
}

class CompositorTest : public PlatformTest {};

// --- hiding shows what lies beneath -----------------------------------------

enum class Beneath { kDesktop, kFormColor, kFormPicture, kSibling };

struct RevealCase {
  const char* name;
  Beneath beneath;
};

void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.name; }

class RevealTest : public CompositorTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(RevealTest, HidingAWindowShowsExactlyWhatLiesBeneath) {
  const Beneath beneath = GetParam().beneath;
  const Rect form_rect = Rect::FromXYWH(20, 30, 400, 300);
  const Rect control_rect = Rect::FromXYWH(50, 40, 200, 30);  // in the form
  PictureRef picture = GradientPicture(400, 300);
  HWND parent = 0;
  if (beneath != Beneath::kDesktop) {
    parent = MakeWindow({.rect = form_rect, .color = kFormColor});
    if (beneath == Beneath::kFormPicture) {
      SetWindowPainter(parent,
                       [picture](HDC hdc, const Rect&) { DrawPicture(hdc, 0, 0, *picture); });
    }
    if (beneath == Beneath::kSibling) {
      MakeWindow(
          {.parent = parent, .rect = Rect::FromXYWH(40, 30, 300, 100), .color = kSiblingColor});
    }
  }
  HWND control = MakeWindow({.parent = parent, .rect = control_rect, .color = kControlColor});
  desktop().Pump();
  Rect screen_rect;
  ASSERT_TRUE(GetWindowRect(control, &screen_rect));
  ASSERT_EQ(ScreenColor(screen_rect.left, screen_rect.top), kControlColor);

  ShowWindow(control, SW_HIDE);
  EXPECT_EQ(desktop().Pump(), 200 * 30);

  for (int y = screen_rect.top; y < screen_rect.bottom; ++y) {
    for (int x = screen_rect.left; x < screen_rect.right; ++x) {
      COLORREF want = 0;
      switch (beneath) {
        case Beneath::kDesktop:
          want = DesktopColor();
          break;
        case Beneath::kFormColor:
          want = kFormColor;
          break;
        case Beneath::kFormPicture:
          want = PixelToColorref(Gradient(x - form_rect.left, y - form_rect.top));
          break;
        case Beneath::kSibling:
          want = kSiblingColor;
          break;
      }
      ASSERT_EQ(ScreenColor(x, y), want) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Beneath, RevealTest,
                         ::testing::Values(RevealCase{"Desktop", Beneath::kDesktop},
                                           RevealCase{"FormColor", Beneath::kFormColor},
                                           RevealCase{"FormPicture", Beneath::kFormPicture},
                                           RevealCase{"Sibling", Beneath::kSibling}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- each change damages exactly the area concerned --------------------------

struct DamageCase {
  const char* name;
  Rect rect;  // a top-level window, shown
  std::function<void(HWND)> change;
  std::int64_t repainted;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamageTest : public CompositorTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, PumpRepaintsExactlyTheDamagedArea) {
  const DamageCase& c = GetParam();
  HWND w = MakeWindow({.rect = c.rect});
  desktop().Pump();
  c.change(w);
  EXPECT_EQ(desktop().compositor().PendingDamage().Area(), c.repainted);
  EXPECT_EQ(desktop().Pump(), c.repainted);
  EXPECT_TRUE(desktop().compositor().PendingDamage().IsEmpty());
}

const Rect kBox = Rect::FromXYWH(100, 100, 200, 30);

INSTANTIATE_TEST_SUITE_P(
    Changes, DamageTest,
    ::testing::Values(
        DamageCase{"Hide", kBox, [](HWND w) { ShowWindow(w, SW_HIDE); }, 6000},
        DamageCase{"HideTwice", kBox,
                   [](HWND w) {
                     ShowWindow(w, SW_HIDE);
                     ShowWindow(w, SW_HIDE);
                   },
                   6000},
        DamageCase{"HideAndShow", kBox,
                   [](HWND w) {
                     ShowWindow(w, SW_HIDE);
                     ShowWindow(w, SW_SHOW);
                   },
                   6000},
        DamageCase{"HidePartlyOffScreen", Rect::FromXYWH(-50, 460, 200, 30),
                   [](HWND w) { ShowWindow(w, SW_HIDE); }, 150 * 20},
        DamageCase{"MoveOverlapping", kBox, [](HWND w) { MoveWindow(w, 110, 100, 200, 30, TRUE); },
                   210 * 30},
        DamageCase{"MoveApart", kBox, [](HWND w) { MoveWindow(w, 100, 300, 200, 30, TRUE); },
                   2 * 6000},
        DamageCase{"MoveToSamePlace", kBox, [](HWND w) { MoveWindow(w, 100, 100, 200, 30, TRUE); },
                   0},
        DamageCase{"Shrink", kBox, [](HWND w) { MoveWindow(w, 100, 100, 50, 10, TRUE); }, 6000},
        DamageCase{"Invalidate", kBox, [](HWND w) { InvalidateRect(w, nullptr, TRUE); }, 6000},
        DamageCase{"InvalidatePart", kBox,
                   [](HWND w) {
                     const Rect part{190, 5, 260, 25};  // sticks out on the right
                     InvalidateRect(w, &part, TRUE);
                   },
                   10 * 20},
        DamageCase{"InvalidateHidden", kBox,
                   [](HWND w) {
                     ShowWindow(w, SW_HIDE);
                     Desktop::Current().Pump();
                     InvalidateRect(w, nullptr, TRUE);
                   },
                   0},
        DamageCase{"RegionNarrower", kBox,
                   [](HWND w) { SetWindowRgn(w, CreateRectRgn(0, 0, 20, 30), TRUE); }, 6000},
        DamageCase{"RegionThenAnother", kBox,
                   [](HWND w) {
                     SetWindowRgn(w, CreateRectRgn(0, 0, 20, 30), TRUE);
                     Desktop::Current().Pump();
                     SetWindowRgn(w, CreateRectRgn(10, 0, 40, 30), TRUE);
                   },
                   40 * 30},
        DamageCase{"EnableChangesNothing", kBox, [](HWND w) { EnableWindow(w, FALSE); }, 0},
        DamageCase{"Destroy", kBox, [](HWND w) { DestroyWindow(w); }, 6000}),
    [](const auto& info) { return std::string(info.param.name); });

// --- damage gathered between pumps ------------------------------------------

struct GatherCase {
  const char* name;
  std::function<std::vector<Region>()> areas;  // in screen coordinates, in order
};

void PrintTo(const GatherCase& c, std::ostream* os) { *os << c.name; }

class GatherTest : public CompositorTest, public ::testing::WithParamInterface<GatherCase> {};

// Many areas damaged one after another give, rectangle for rectangle, the
// region made of all their boxes at once, clipped to the screen; a repaint of part of it
// leaves the rest queued, and the pump repaints what is left.
TEST_P(GatherTest, DamageGatheredIsTheUnionOfTheAreas) {
  const Region screen(desktop().screen().Bounds());
  std::vector<pixman_box32_t> boxes;  // all of them, made one region at the end
  Compositor& compositor = desktop().compositor();
  for (const Region& area : GetParam().areas()) {
    compositor.Damage(area);
    Region clipped(area);
    clipped.Intersect(screen);
    boxes.insert(boxes.end(), clipped.Boxes().begin(), clipped.Boxes().end());
  }
  Region expected = Region::FromBoxes(boxes);
  EXPECT_EQ(compositor.PendingDamage(), expected);
  const Region part(Rect::FromXYWH(0, 0, 320, 240));
  compositor.Repaint(part);
  expected.Subtract(part);
  EXPECT_EQ(compositor.PendingDamage(), expected);
  EXPECT_EQ(desktop().Pump(), expected.Area());
  EXPECT_TRUE(compositor.PendingDamage().IsEmpty());
}

// A grid of cells of w x h from (x0, y0), `columns` wide, taken in the order
// of a stride through the cells (coprime with their count, so each comes once).
std::vector<Region> Cells(int x0, int y0, int w, int h, int columns, int count, int stride) {
  std::vector<Region> cells;
  for (int i = 0; i < count; ++i) {
    const int k = static_cast<int>((static_cast<long long>(i) * stride) % count);
    cells.emplace_back(Rect::FromXYWH(x0 + (k % columns) * w, y0 + (k / columns) * h, w, h));
  }
  return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Areas, GatherTest,
    ::testing::Values(
        GatherCase{"OneBox", [] { return std::vector<Region>{Region(kBox)}; }},
        GatherCase{"AdjacentCellsInOrder", [] { return Cells(8, 8, 12, 7, 50, 2000, 1); }},
        GatherCase{"CellsOutOfOrder", [] { return Cells(3, 5, 9, 6, 60, 3000, 7); }},
        GatherCase{"CellsWithGapsOutOfOrder", [] { return Cells(0, 0, 5, 3, 64, 4096, 1001); }},
        GatherCase{"CellsPastTheScreenEdges", [] { return Cells(-20, -10, 30, 25, 25, 600, 11); }},
        GatherCase{"OverlappingAndRepeated",
                   [] {
                     std::vector<Region> areas;
                     for (int i = 0; i < 1500; ++i) {
                       const int x = (i * 37) % 600, y = (i * 53) % 450;
                       areas.emplace_back(Rect::FromXYWH(x, y, 40 + i % 13, 30 + i % 7));
                       areas.emplace_back(kBox);
                     }
                     return areas;
                   }},
        GatherCase{"AreasOfManyRectangles",
                   [] {
                     std::vector<Region> areas;
                     for (int i = 0; i < 300; ++i) {
                       Region ring(Rect::FromXYWH((i * 29) % 560, (i * 41) % 400, 60, 50));
                       ring.Subtract(Region(
                           Rect::FromXYWH((i * 29) % 560 + 10, (i * 41) % 400 + 10, 40, 30)));
                       areas.push_back(ring);
                     }
                     areas.push_back(Region::Ellipse(Rect::FromXYWH(600, 440, 100, 80)));
                     return areas;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompositorTest, ChildDamageIsClippedToItsParentsClientArea) {
  HWND form =
      MakeWindow({.rect = Rect::FromXYWH(100, 100, 200, 100), .frame = WindowFrame::kFramed});
  // Reaches 20 pixels past the right edge of the client area.
  HWND child = MakeWindow({.parent = form, .rect = Rect::FromXYWH(152, 10, 60, 10)});
  desktop().Pump();
  ShowWindow(child, SW_HIDE);
  const int client_width = 200 - 2 * kFrameBorder;
  EXPECT_EQ(desktop().Pump(), (client_width - 152) * 10);
}

// --- painting order and clipping --------------------------------------------

TEST_F(CompositorTest, ChildrenPaintOverParentsAndLaterSiblingsOverEarlierOnes) {
  HWND form = MakeWindow({.rect = Rect::FromXYWH(0, 0, 300, 200), .color = kFormColor});
  HWND a =
      MakeWindow({.parent = form, .rect = Rect::FromXYWH(10, 10, 100, 50), .color = kControlColor});
  HWND b =
      MakeWindow({.parent = form, .rect = Rect::FromXYWH(60, 30, 100, 50), .color = kSiblingColor});
  desktop().Pump();
  EXPECT_EQ(ScreenColor(20, 20), kControlColor);
  EXPECT_EQ(ScreenColor(70, 40), kSiblingColor);  // overlap: b is on top
  EXPECT_EQ(ScreenColor(200, 150), kFormColor);

  BringWindowToTop(a);
  desktop().Pump();
  EXPECT_EQ(ScreenColor(70, 40), kControlColor);
  EXPECT_EQ(ScreenColor(150, 70), kSiblingColor);
  EXPECT_EQ(GetParent(b), form);
}

TEST_F(CompositorTest, PaintersCannotDrawOutsideTheirVisibleArea) {
  HWND form = MakeWindow({.rect = Rect::FromXYWH(0, 0, 300, 200), .color = kFormColor});
  WindowDesc desc;
  desc.parent = form;
  desc.rect = Rect::FromXYWH(250, 50, 100, 40);  // half outside the form
  desc.visible = true;
  desc.painter = [](HDC hdc, const Rect&) {
    FillSolidRect(hdc, {-1000, -1000, 5000, 5000}, kControlColor);
  };
  CreateDesktopWindow(desc);
  desktop().Pump();
  EXPECT_EQ(ScreenColor(260, 60), kControlColor);
  EXPECT_EQ(ScreenColor(249, 60), kFormColor);
  EXPECT_EQ(ScreenColor(260, 49), kFormColor);
  EXPECT_EQ(ScreenColor(310, 60), DesktopColor());  // beyond the form's client area
}

TEST_F(CompositorTest, APaintersClipRectanglesNarrowTheVisibleArea) {
  HWND form = MakeWindow({.rect = Rect::FromXYWH(0, 0, 300, 200), .color = kFormColor});
  WindowDesc desc;
  desc.parent = form;
  desc.rect = Rect::FromXYWH(250, 50, 100, 40);  // client x 0..50 visible
  desc.visible = true;
  std::vector<int> types;
  Rect box;
  desc.painter = [&](HDC hdc, const Rect&) {
    types.push_back(IntersectClipRect(hdc, 20, -10, 80, 30));
    types.push_back(IntersectClipRect(hdc, 0, 5, 45, 100));
    GetClipBox(hdc, &box);
    FillSolidRect(hdc, {-1000, -1000, 5000, 5000}, kControlColor);
    types.push_back(IntersectClipRect(hdc, 60, 0, 70, 10));  // beyond what shows
  };
  CreateDesktopWindow(desc);
  desktop().Pump();
  EXPECT_EQ(types, (std::vector<int>{SIMPLEREGION, SIMPLEREGION, NULLREGION}));
  EXPECT_EQ(box, (Rect{20, 5, 45, 30}));
  EXPECT_EQ(ScreenColor(270, 55), kControlColor);
  EXPECT_EQ(ScreenColor(294, 79), kControlColor);
  EXPECT_EQ(ScreenColor(269, 60), kFormColor);
  EXPECT_EQ(ScreenColor(295, 60), kFormColor);
  EXPECT_EQ(ScreenColor(270, 54), kFormColor);
  EXPECT_EQ(ScreenColor(270, 80), kFormColor);
}

// The kind of clip each clip call reports is the kind of the clip drawing
// then gets, as GetClipBox works it out afresh: on a paint DC (whose clip is
// kept from the paint's start while the geometry holds), on one whose window
// moved or took a round region first, and on a DC from GetDC.
enum class ClipDc { kPaint, kPaintAfterMove, kPaintRound, kGetDc };

struct ClipTypeCase {
  const char* name;
  ClipDc dc;
};

TEST_F(CompositorTest, ClipCallsReportTheKindOfClipDrawingGets) {
  const ClipTypeCase cases[] = {
      {"paint DC", ClipDc::kPaint},
      {"paint DC of a window moved while painting", ClipDc::kPaintAfterMove},
      {"paint DC of a window with a round region", ClipDc::kPaintRound},
      {"DC from GetDC", ClipDc::kGetDc},
  };
  for (const ClipTypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND form = MakeWindow({.rect = Rect::FromXYWH(0, 0, 300, 200), .color = kFormColor});
    WindowDesc desc;
    desc.parent = form;
    desc.rect = Rect::FromXYWH(250, 50, 100, 40);  // client x 0..50 visible
    desc.visible = true;
    std::vector<std::pair<int, int>> reported_and_fresh;
    auto clip_calls = [&](HDC hdc) {
      Rect box;
      auto note = [&](int reported) {
        reported_and_fresh.emplace_back(reported, GetClipBox(hdc, &box));
      };
      // Two rectangles that show before the move and after it.
      const HRGN two = CreateRectRgn(12, 0, 22, 10);
      const HRGN other = CreateRectRgn(30, 20, 40, 30);
      CombineRgn(two, two, other, RGN_OR);
      const HRGN none = CreateRectRgn(0, 0, 0, 0);
      note(IntersectClipRect(hdc, 5, -10, 80, 30));  // narrower, sticks out
      note(IntersectClipRect(hdc, 0, 5, 45, 100));
      note(IntersectClipRect(hdc, 60, 0, 70, 10));  // beyond what shows
      note(SelectClipRgn(hdc, 0));
      note(SelectClipRgn(hdc, two));
      note(IntersectClipRect(hdc, 0, 0, 40, 40));  // holds both rectangles
      note(IntersectClipRect(hdc, 0, 0, 15, 15));  // holds one
      note(SelectClipRgn(hdc, none));
      note(SelectClipRgn(hdc, 0));
      for (HRGN r : {two, other, none}) DeleteObject(r);
    };
    HWND child = 0;
    bool moved = false;
    desc.painter = [&](HDC hdc, const Rect&) {
      if (c.dc == ClipDc::kGetDc) return;
      if (c.dc == ClipDc::kPaintAfterMove && !moved) {
        moved = true;
        MoveWindow(child, 240, 60, 100, 40, FALSE);
      }
      clip_calls(hdc);
    };
    child = CreateDesktopWindow(desc);
    if (c.dc == ClipDc::kPaintRound) SetWindowRgn(child, CreateEllipticRgn(0, 0, 100, 40), TRUE);
    desktop().Pump();
    if (c.dc == ClipDc::kGetDc) {
      HDC hdc = GetDC(child);
      clip_calls(hdc);
      ReleaseDC(child, hdc);
    }
    ASSERT_FALSE(reported_and_fresh.empty());
    std::set<int> kinds;
    for (const auto& [reported, fresh] : reported_and_fresh) {
      EXPECT_EQ(reported, fresh);
      kinds.insert(fresh);
    }
    // The calls reach every kind of clip (a round window's clip need not be
    // one rectangle anywhere).
    EXPECT_TRUE(kinds.contains(NULLREGION));
    EXPECT_TRUE(kinds.contains(COMPLEXREGION));
    if (c.dc != ClipDc::kPaintRound) {
      EXPECT_TRUE(kinds.contains(SIMPLEREGION));
    }
    DestroyWindow(form);
  }
}

TEST_F(CompositorTest, ClipCallsOnAPaintDcWhoseWindowIsGoneFail) {
  HWND form = MakeWindow({.rect = Rect::FromXYWH(0, 0, 300, 200), .color = kFormColor});
  WindowDesc desc;
  desc.parent = form;
  desc.rect = Rect::FromXYWH(10, 10, 100, 40);
  desc.visible = true;
  std::vector<int> types;
  HWND child = 0;
  desc.painter = [&](HDC hdc, const Rect&) {
    types.push_back(IntersectClipRect(hdc, 0, 0, 50, 20));
    DestroyWindow(child);
    types.push_back(IntersectClipRect(hdc, 0, 0, 40, 20));
    types.push_back(SelectClipRgn(hdc, 0));
  };
  child = CreateDesktopWindow(desc);
  desktop().Pump();
  EXPECT_EQ(types, (std::vector<int>{SIMPLEREGION, ERROR, ERROR}));
}

TEST_F(CompositorTest, WindowRegionClipsPainting) {
  HWND form = MakeWindow({.rect = Rect::FromXYWH(0, 0, 300, 200), .color = kFormColor});
  HWND round = MakeWindow(
      {.parent = form, .rect = Rect::FromXYWH(100, 100, 40, 40), .color = kControlColor});
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 40, 40), TRUE);
  desktop().Pump();
  EXPECT_EQ(ScreenColor(120, 120), kControlColor);
  EXPECT_EQ(ScreenColor(101, 101), kFormColor);  // corner, outside the disc
  EXPECT_EQ(ScreenColor(138, 138), kFormColor);
  EXPECT_EQ(ScreenColor(100, 120), kControlColor);  // left end of the middle row
}

// A round window's painter narrows its clip with a rectangle: one holding the
// whole disc leaves the disc as the clip, one within the disc makes it that
// rectangle, one across it the part of the disc inside it. The kind each call
// reports and the pixels the fill then paints follow, as they do for a fill
// of part of the disc.
TEST_F(CompositorTest, AClipRectangleOnARoundWindowKeepsWhatOfTheDiscItHolds) {
  constexpr Rect kAll{-100, -100, 100, 100};
  const struct {
    const char* name;
    std::optional<Rect> clip;  // in client coordinates; none: no clip call
    Rect fill;
    int type;
    std::vector<Point> painted, left_alone;  // client coordinates
  } cases[] = {
      {"no clip", std::nullopt, kAll, 0, {{20, 20}, {38, 20}, {20, 2}}, {{1, 1}, {38, 38}}},
      {"no clip, a fill of the left half",
       std::nullopt,
       Rect{0, 0, 20, 40},
       0,
       {{19, 20}},
       {{20, 20}, {1, 1}}},
      {"around the disc",
       Rect{-5, -5, 45, 45},
       kAll,
       COMPLEXREGION,
       {{20, 20}, {38, 20}, {20, 2}},
       {{1, 1}, {38, 38}}},
      {"the disc's box", Rect{0, 0, 40, 40}, kAll, COMPLEXREGION, {{20, 20}, {38, 20}}, {{1, 1}}},
      {"the left half",
       Rect{0, 0, 20, 40},
       kAll,
       COMPLEXREGION,
       {{19, 20}, {2, 20}},
       {{20, 20}, {38, 20}, {1, 1}}},
      {"inside the disc",
       Rect{10, 10, 30, 30},
       kAll,
       SIMPLEREGION,
       {{10, 10}, {29, 29}},
       {{5, 20}, {20, 5}, {30, 20}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND form = MakeWindow({.rect = Rect::FromXYWH(0, 0, 300, 200), .color = kFormColor});
    WindowDesc desc;
    desc.parent = form;
    desc.rect = Rect::FromXYWH(100, 100, 40, 40);
    desc.visible = true;
    int type = 0;
    desc.painter = [&](HDC hdc, const Rect&) {
      if (c.clip)
        type = IntersectClipRect(hdc, c.clip->left, c.clip->top, c.clip->right, c.clip->bottom);
      FillSolidRect(hdc, c.fill, kControlColor);
    };
    const HWND round = CreateDesktopWindow(desc);
    SetWindowRgn(round, CreateEllipticRgn(0, 0, 40, 40), TRUE);
    desktop().Pump();
    EXPECT_EQ(type, c.type);
    for (const Point& p : c.painted) {
      EXPECT_EQ(ScreenColor(100 + p.x, 100 + p.y), kControlColor) << p.x << "," << p.y;
    }
    for (const Point& p : c.left_alone) {
      EXPECT_EQ(ScreenColor(100 + p.x, 100 + p.y), kFormColor) << p.x << "," << p.y;
    }
    DestroyWindow(form);
  }
}

// --- painting never recurses -------------------------------------------------

// What the screen shows now (after pumps) is what repainting all of it shows.
void ExpectScreenAsAWholeRepaintShows(Desktop& desktop) {
  const Screen& screen = desktop.screen();
  const auto pixels = [&screen] {
    return std::vector<std::uint32_t>(screen.Pixels(),
                                      screen.Pixels() + screen.StrideBytes() / 4 * screen.Height());
  };
  const std::vector<std::uint32_t> pumped = pixels();
  desktop.compositor().Repaint(Region(screen.Bounds()));
  EXPECT_EQ(pumped, pixels());
}

// An opaque child over the damage: its parent paints nothing there, with or
// without a region that holds the damage; where its region leaves part of the
// damage out, or the damage reaches past it or over the parent's frame, the
// parent paints. A child that moves away while it paints leaves what it
// covered to the next pump, which the parent paints then. The damaged pixels
// are scribbled over first: whatever is not painted again shows.
struct CoverCase {
  const char* name;
  Rect damage;          // screen coordinates
  bool rect_region;     // the child's region: its whole rectangle, else none
  bool ellipse_region;  // an ellipse, which leaves the damage's corners out
  bool moves_away;      // on its first paint
  int parent_paints;    // after the two pumps
  bool framed = false;  // the parent; the child then reaches over its frame
};

TEST_F(CompositorTest, WhatAnOpaqueChildCoversIsPaintedBeneathOnlyOnceUncovered) {
  const CoverCase cases[] = {
      {"inside, no region", Rect::FromXYWH(60, 60, 20, 10), false, false, false, 0},
      {"inside, a region of its rectangle", Rect::FromXYWH(60, 60, 20, 10), true, false, false, 0},
      {"the whole child, an ellipse", Rect::FromXYWH(50, 50, 50, 30), false, true, false, 1},
      {"the whole child, a region of its rectangle", Rect::FromXYWH(50, 50, 50, 30), true, false,
       false, 0},
      {"reaching past it", Rect::FromXYWH(90, 60, 30, 10), false, false, false, 1},
      {"inside, moving away", Rect::FromXYWH(60, 60, 20, 10), false, false, true, 1},
      {"inside, a region, moving away", Rect::FromXYWH(60, 60, 20, 10), true, false, true, 1},
      {"over the parent's frame", Rect::FromXYWH(19, 37, 50, 30), false, false, false, 1, true},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    int parent_paints = 0;
    WindowDesc parent_desc;
    parent_desc.rect = Rect::FromXYWH(20, 20, 200, 150);
    parent_desc.frame = c.framed ? WindowFrame::kFramed : WindowFrame::kNone;
    parent_desc.visible = true;
    parent_desc.painter = [&](HDC hdc, const Rect& client) {
      ++parent_paints;
      FillSolidRect(hdc, client, kFormColor);
    };
    const HWND parent = CreateDesktopWindow(parent_desc);
    HWND child = 0;
    bool moved = false;
    WindowDesc child_desc;
    child_desc.parent = parent;
    // (50, 50) on the screen; framed, (19, 37), the client area at (24, 42).
    child_desc.rect = c.framed ? Rect::FromXYWH(-5, -5, 50, 30) : Rect::FromXYWH(30, 30, 50, 30);
    child_desc.visible = true;
    child_desc.opaque = true;
    child_desc.painter = [&](HDC hdc, const Rect& client) {
      FillSolidRect(hdc, client, kControlColor);
      if (c.moves_away && !moved) {
        moved = true;
        MoveWindow(child, 130, 100, 50, 30, FALSE);
      }
    };
    child = CreateDesktopWindow(child_desc);
    if (c.rect_region) SetWindowRgn(child, CreateRectRgn(0, 0, 50, 30), FALSE);
    if (c.ellipse_region) SetWindowRgn(child, CreateEllipticRgn(0, 0, 50, 30), FALSE);
    desktop().Pump();
    parent_paints = 0;
    moved = false;

    const Rect& d = c.damage;
    FillBox(desktop().screen().Image(), {d.left, d.top, d.right, d.bottom}, 0xFFFF00FFu);
    desktop().compositor().Damage(Region(c.damage));
    desktop().Pump();
    desktop().Pump();
    EXPECT_EQ(parent_paints, c.parent_paints);
    ExpectScreenAsAWholeRepaintShows(desktop());
    DestroyWindow(parent);
    desktop().Pump();
  }
}

// A window hidden and shown again damages what it shows once shown, whatever
// changed while it was hidden; the next pump shows what a whole repaint does.
struct ReshowCase {
  const char* name;
  void (*meanwhile)(HWND parent, HWND child, HWND other);
};

TEST_F(CompositorTest, AWindowShownAgainDamagesWhatItShowsNow) {
  const ReshowCase cases[] = {
      {"nothing", [](HWND, HWND, HWND) {}},
      {"itself moved", [](HWND, HWND child, HWND) { MoveWindow(child, 90, 40, 50, 30, FALSE); }},
      {"its parent moved",
       [](HWND parent, HWND, HWND) { MoveWindow(parent, 60, 70, 200, 150, FALSE); }},
      {"its parent given a region",
       [](HWND parent, HWND, HWND) { SetWindowRgn(parent, CreateRectRgn(0, 0, 50, 200), FALSE); }},
      {"another hidden and shown",
       [](HWND, HWND, HWND other) {
         ShowWindow(other, SW_HIDE);
         ShowWindow(other, SW_SHOW);
       }},
      {"brought to top", [](HWND, HWND child, HWND) { BringWindowToTop(child); }},
  };
  for (const ReshowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND parent = MakeWindow({.rect = Rect::FromXYWH(20, 20, 200, 150), .color = kFormColor});
    const HWND child = MakeWindow(
        {.parent = parent, .rect = Rect::FromXYWH(30, 30, 50, 30), .color = kControlColor});
    const HWND other = MakeWindow(
        {.parent = parent, .rect = Rect::FromXYWH(40, 50, 50, 30), .color = kSiblingColor});
    desktop().Pump();
    ShowWindow(child, SW_HIDE);
    desktop().Pump();
    c.meanwhile(parent, child, other);
    desktop().Pump();
    ShowWindow(child, SW_SHOW);
    Region missed = desktop().windows().VisibleRegion(child);
    ASSERT_FALSE(missed.IsEmpty());
    missed.Subtract(desktop().compositor().PendingDamage());
    EXPECT_TRUE(missed.IsEmpty()) << "left out of the damage: " << missed.Area() << " pixels";
    desktop().Pump();
    ExpectScreenAsAWholeRepaintShows(desktop());
    DestroyWindow(parent);
    desktop().Pump();
  }
}

TEST_F(CompositorTest, InvalidationsDuringPaintingWaitForTheNextPump) {
  HWND w = 0;
  int paints = 0;
  std::int64_t nested = -1;
  WindowDesc desc;
  desc.rect = Rect::FromXYWH(10, 10, 50, 20);
  desc.visible = true;
  desc.painter = [&](HDC hdc, const Rect& client) {
    ++paints;
    FillSolidRect(hdc, client, RGB(paints, 0, 0));
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    nested = Desktop::Current().Pump();
  };
  w = CreateDesktopWindow(desc);
  EXPECT_EQ(desktop().Pump(), 1000);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(desktop().compositor().PendingDamage().Area(), 1000);
  EXPECT_EQ(desktop().Pump(), 1000);
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(ScreenColor(10, 10), RGB(2, 0, 0));
}

TEST_F(CompositorTest, UpdateWindowPaintsOnlyThatWindowsDamageAtOnce) {
  COLORREF a_color = RGB(1, 1, 1), b_color = RGB(2, 2, 2);
  HWND a = MakeWindow({.rect = Rect::FromXYWH(0, 0, 20, 20)});
  HWND b = MakeWindow({.rect = Rect::FromXYWH(100, 0, 30, 10)});
  SetWindowPainter(a, [&](HDC hdc, const Rect& r) { FillSolidRect(hdc, r, a_color); });
  SetWindowPainter(b, [&](HDC hdc, const Rect& r) { FillSolidRect(hdc, r, b_color); });
  desktop().Pump();
  a_color = RGB(3, 3, 3);
  b_color = RGB(4, 4, 4);
  InvalidateRect(a, nullptr, TRUE);
  InvalidateRect(b, nullptr, TRUE);
  EXPECT_TRUE(UpdateWindow(a));
  EXPECT_EQ(ScreenColor(5, 5), RGB(3, 3, 3));
  EXPECT_EQ(ScreenColor(105, 5), RGB(2, 2, 2));
  EXPECT_EQ(desktop().Pump(), 300);
  EXPECT_EQ(ScreenColor(105, 5), RGB(4, 4, 4));
}

// --- the non-client frame ----------------------------------------------------

TEST_F(CompositorTest, FramedWindowsGetABorderWithARaisedEdgeAndACaptionBar) {
  const SystemColors& colors = desktop().colors();
  HWND form = MakeWindow({.rect = Rect::FromXYWH(50, 50, 300, 200),
                          .color = kFormColor,
                          .frame = WindowFrame::kFramed});
  SetWindowTitle(form, "Form1");
  desktop().Pump();
  const struct {
    Point at;
    int color;
  } probes[] = {
      {{50, 50}, COLOR_3DLIGHT},        {{51, 51}, COLOR_BTNHIGHLIGHT},
      {{52, 120}, COLOR_BTNFACE},       {{349, 249}, COLOR_3DDKSHADOW},
      {{348, 120}, COLOR_BTNSHADOW},    {{200, 248}, COLOR_BTNSHADOW},
      {{300, 55}, COLOR_ACTIVECAPTION}, {{345, 71}, COLOR_ACTIVECAPTION},
  };
  for (const auto& p : probes) {
    EXPECT_EQ(ScreenColor(p.at), colors.Get(p.color)) << p.at.x << "," << p.at.y;
  }
  Point origin{0, 0};
  ClientToScreen(form, &origin);
  EXPECT_EQ(origin, (Point{50 + kFrameBorder, 50 + kFrameBorder + kCaptionHeight}));
  EXPECT_EQ(ScreenColor(origin), kFormColor);
  EXPECT_EQ(ScreenColor(origin.x - 1, origin.y), colors.Get(COLOR_BTNFACE));

  // The title shows in the caption text colour at the left of the bar.
  int title_pixels = 0;
  for (int y = 54; y < 72; ++y) {
    for (int x = 54; x < 120; ++x) {
      title_pixels += ScreenColor(x, y) == colors.Get(COLOR_CAPTIONTEXT) ? 1 : 0;
    }
  }
  EXPECT_GT(title_pixels, 10);
}

}  // namespace
}  // namespace vitrelle::testing
