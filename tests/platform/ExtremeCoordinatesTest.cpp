// Coordinates at the ends of the int range: conversions saturate, and drawing
// writes exactly the part of a shape that lies on its target, at a cost that
// follows that part (a line across the whole range is a few pixels of work).
// Run under the sanitizer build, these show that no arithmetic overflows.
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PinnedFont.h"
#include "PlatformFixture.h"
#include "platform/Compositor.h"
#include "platform/Font.h"
#include "platform/Picture.h"
#include "platform/TextRenderer.h"

namespace vitrelle::testing {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 128);
constexpr int kW = 32, kH = 24;

// The logical coordinate that lands on target coordinate `at` when the
// viewport origin is `origin` (computed wide: it is near the end of the range).
int LogicalFor(int at, int origin) { return static_cast<int>(std::int64_t{at} - origin); }

// One drawing and the result it must leave. The target starts as kPaper and the source is all
// kInk, so a single yes-or-no function can describe each pixel, whether it was drawn or copied.
struct DrawCase {
  // Also becomes the test's name once its punctuation is replaced, so two cases must not differ in
  // punctuation alone.
  const char* name;
  std::function<void(HDC dc, HDC source)> draw;
  std::function<bool(int x, int y)> inked;
};

bool Nowhere(int, int) { return false; }
bool Everywhere(int, int) { return true; }

// The list is built before a fixture, and so before its desktop, exists. It therefore holds plain
// descriptions, and whatever needs a desktop, such as a prepared run, is made inside the lambdas.
std::vector<DrawCase> DrawCases() {
  FontDesc font;
  font.name = "MS Sans Serif";
  font.size = 8.25;
  // The underline adds a stroke beside the glyphs, so its coordinates are put to the test at the
  // ends of the range too.
  font.underline = true;
  return {
      {"a line across the whole range", [](HDC dc, HDC) { DrawLine(dc, kMin, 5, kMax, 5, kInk); },
       [](int, int y) { return y == 5; }},
      {"a diagonal from far outside",
       [](HDC dc, HDC) {
         // The span of 2'000'000'000 still fits an int but twice that does not, so line stepping
         // that doubles its distances needs wider arithmetic. The line passes through (0, 0) with
         // slope 1, hence x == y on the target.
         DrawLine(dc, -1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000, kInk);
       },
       [](int x, int y) { return x == y; }},
      {"a wide dashed line far outside",
       [](HDC dc, HDC) { DrawLine(dc, kMin, kMin, kMax, kMin, kInk, 3, PenStyle::kDash); },
       Nowhere},
      {"a steep line across the whole range",
       [](HDC dc, HDC) { DrawLine(dc, 7, kMax, 7, kMin, kInk); },
       [](int x, int) { return x == 7; }},
      {"an ellipse over the whole range",
       [](HDC dc, HDC) {
         // The box is 2^32 - 1 wide, more than an int holds. Its centre lies next to (0, 0), so
         // the whole target is deep inside the ellipse.
         FillEllipse(dc, {kMin, kMin, kMax, kMax}, kInk);
       },
       Everywhere},
      {"the frame of that ellipse",
       [](HDC dc, HDC) {
         // The ring is 1000 pixels thick and follows the edge of the box, about two thousand
         // million pixels from the target.
         FrameEllipse(dc, {kMin, kMin, kMax, kMax}, kInk, 1000);
       },
       Nowhere},
      {"a rectangle over the whole range",
       [](HDC dc, HDC) {
         FillSolidRect(dc, {kMin, kMin, kMax, kMax}, kInk);
       },
       Everywhere},
      {"the frame of that rectangle",
       [](HDC dc, HDC) {
         FrameRectangle(dc, {kMin, kMin, kMax, kMax}, kInk, 1000);
       },
       Nowhere},
      {"text at the right end",
       [font](HDC dc, HDC) { DrawTextDesc(dc, kMax - 2, 0, "Hello\nWorld", font, kInk); }, Nowhere},
      {"text at the left end",
       [font](HDC dc, HDC) { DrawTextDesc(dc, kMin, kMin, "Hello\nWorld", font, kInk); }, Nowhere},
      {"a prepared run at the right end",
       [font](HDC dc, HDC) {
         // Prepared when the case runs, so that it uses the text renderer of the fixture's
         // desktop.
         const auto run = Desktop::Current().text().Prepare(font, "Hello\nWorld");
         // Only two units are left before kMax, so the text's right edge cannot be stored in an
         // int.
         DrawTextRun(dc, kMax - 2, 0, *run, kInk);
       },
       Nowhere},
      {"a prepared run at the left end",
       [font](HDC dc, HDC) {
         const auto run = Desktop::Current().text().Prepare(font, "Hello\nWorld");
         DrawTextRun(dc, kMin, kMin, *run, kInk);
       },
       Nowhere},
      {"a pixel at the end", [](HDC dc, HDC) { SetPixel(dc, kMax, kMax, kInk); }, Nowhere},
      {"a viewport at the ends of the range",
       [](HDC dc, HDC) {
         // The 10 keeps the logical coordinates within an int: bottom edge 7 becomes 7 - (kMin +
         // 10) = 2147483645, just under kMax, while an origin of kMin itself would push it past
         // the end.
         const int ox = kMax, oy = kMin + 10;
         SetViewportOrgEx(dc, ox, oy, nullptr);
         FillSolidRect(dc,
                       {LogicalFor(3, ox), LogicalFor(4, oy), LogicalFor(6, ox), LogicalFor(7, oy)},
                       kInk);
         // GetPixel takes logical coordinates as well, so the origin must be back at zero before
         // the test reads the target.
         SetViewportOrgEx(dc, 0, 0, nullptr);
       },
       [](int x, int y) { return x >= 3 && x < 6 && y >= 4 && y < 7; }},
      {"a copy from beyond the source",
       [](HDC dc, HDC source) { BitBlt(dc, 0, 0, kW, kH, source, kMax, kMax, SRCCOPY); }, Nowhere},
      {"a copy to beyond the target",
       [](HDC dc, HDC source) { BitBlt(dc, kMax - 1, kMin, kMax, kMax, source, 0, 0, SRCCOPY); },
       Nowhere},
      {"a copy from far left to the corner",
       [](HDC dc, HDC source) { BitBlt(dc, kMin, kMin, kMax, kMax, source, kMin, kMin, SRCCOPY); },
       Nowhere},
      {"a copy between two far-off corners",
       [](HDC dc, HDC source) {
         // The right edge is kMin + 12 + kMax = 11, which ends the copy before x = 11. Target x
         // reads source x - 2, so x = 0 and 1 would read left of the source and stay paper. The
         // same holds for y, which leaves 2 to 10 inked.
         BitBlt(dc, kMin + 12, kMin + 12, kMax, kMax, source, kMin + 10, kMin + 10, SRCCOPY);
       },
       [](int x, int y) { return x >= 2 && x < 11 && y >= 2 && y < 11; }},
  };
}

class ExtremeDrawTest : public PlatformTest, public ::testing::WithParamInterface<DrawCase> {
 protected:
  ExtremeDrawTest() {
    desktop().text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
    dc_ = CreateCompatibleDC(0);
    bmp_ = CreateCompatibleBitmap(dc_, kW, kH);
    // The object that was selected before is kept, because the destructor has to put it back to
    // free the bitmap for deletion.
    old_ = SelectObject(dc_, bmp_);
    FillSolidRect(dc_, {0, 0, kW, kH}, kPaper);
    source_ = CreateCompatibleDC(0);
    source_bmp_ = CreateCompatibleBitmap(source_, kW, kH);
    old_source_ = SelectObject(source_, source_bmp_);
    FillSolidRect(source_, {0, 0, kW, kH}, kInk);
  }
  ~ExtremeDrawTest() override {
    // The order matters: each bitmap is first selected out of its DC, then the DCs go, and the
    // bitmaps last.
    SelectObject(dc_, old_);
    SelectObject(source_, old_source_);
    DeleteDC(dc_);
    DeleteDC(source_);
    DeleteObject(bmp_);
    DeleteObject(source_bmp_);
  }

  HDC dc_ = 0, source_ = 0;
  HBITMAP bmp_ = 0, source_bmp_ = 0;
  HGDIOBJ old_ = 0, old_source_ = 0;
};

TEST_P(ExtremeDrawTest, WritesExactlyWhatLiesOnTheTarget) {
  const DrawCase& c = GetParam();
  c.draw(dc_, source_);
  // Reading the whole target catches stray ink as well as missing ink. The assertion stops at the
  // first wrong pixel, where an expectation could report up to 32 * 24 = 768 of them.
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(GetPixel(dc_, x, y), c.inked(x, y) ? kInk : kPaper) << "at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExtremeDrawTest, ::testing::ValuesIn(DrawCases()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "a pixel
                           // at the end" becomes "a_pixel_at_the_end". The cast is needed because
                           // isalnum is undefined for negative char values.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

class ExtremePlacesTest : public PlatformTest {};

TEST_F(ExtremePlacesTest, PicturesDrawnAtTheEndsDrawNothing) {
  const std::vector<std::uint32_t> pixels(16, 0x80FF0000u);  // translucent: the blended path
  PictureRef picture = Picture::FromPixels(4, 4, pixels.data(), 16);
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
  HGDIOBJ old = SelectObject(dc, bmp);
  FillSolidRect(dc, {0, 0, 8, 8}, RGB(255, 255, 255));
  // From kMax or kMax - 1 the picture's far edge, 4 further on, passes the int range; from kMin it
  // ends long before the bitmap begins. Having nothing to draw still counts as success.
  for (Point at : {Point{kMax, kMax}, Point{kMin, kMin}, Point{kMax - 1, 0}, Point{0, kMin}})
    EXPECT_TRUE(DrawPicture(dc, at.x, at.y, *picture)) << at.x << "," << at.y;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(GetPixel(dc, x, y), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
}

struct PointCase {
  const char* name;
  Point in;
  Point screen;  // ClientToScreen of `in` for a form whose client starts at (4 + x, 22 + y)
  Point client;  // ScreenToClient of `in`
};

TEST_F(ExtremePlacesTest, PointConversionsSaturate) {
  const HWND form = MakeWindow({.rect = {100, 50, 300, 250}, .frame = WindowFrame::kFramed});
  // The client area starts inside the border on both axes, and below the caption as well on the y
  // axis.
  const int cx = 100 + kFrameBorder, cy = 50 + kFrameBorder + kCaptionHeight;
  // Only a result beyond the range is clamped. Adding cx to kMax stays at kMax, but subtracting it
  // gives the exact kMax - cx; at kMin the two directions change places.
  const PointCase cases[] = {
      {"largest", {kMax, kMax}, {kMax, kMax}, {kMax - cx, kMax - cy}},
      {"smallest", {kMin, kMin}, {kMin + cx, kMin + cy}, {kMin, kMin}},
      {"mixed", {kMax, kMin}, {kMax, kMin + cy}, {kMax - cx, kMin}},
      {"ordinary", {10, 20}, {10 + cx, 20 + cy}, {10 - cx, 20 - cy}},
  };
  for (const PointCase& c : cases) {
    Point p = c.in;
    ASSERT_TRUE(ClientToScreen(form, &p));
    EXPECT_EQ(p, c.screen) << c.name;
    // The conversions overwrite their argument, so the second one must start again from the input
    // point.
    p = c.in;
    ASSERT_TRUE(ScreenToClient(form, &p));
    EXPECT_EQ(p, c.client) << c.name;
    // Only the ordinary point falls on the form; the others must not wrap round onto it. The
    // std::string makes the comparison one of text, since two char pointers would compare by
    // address.
    EXPECT_EQ(WindowFromPoint(c.screen), c.name == std::string("ordinary") ? form : 0) << c.name;
  }
}

TEST_F(ExtremePlacesTest, WindowsAtTheEndsOfTheRangeHitTestAndPaint) {
  const HWND top = MakeWindow({.rect = {0, 0, 200, 200}});
  // A child reaching from far left to far right across its parent, and one
  // placed at the very end of the range.
  const HWND wide = MakeWindow({.parent = top, .rect = {0, 0, 1, 1}, .color = RGB(0, 128, 0)});
  const HWND far = MakeWindow({.parent = top, .rect = {0, 0, 1, 1}, .color = RGB(0, 0, 255)});
  ASSERT_TRUE(MoveWindow(wide, kMin, 10, kMax, 20, TRUE));  // right edge at -1: hidden
  // Position plus size passes kMax on both axes, so the far edges are clamped and the window keeps
  // only 5 x 5 pixels.
  ASSERT_TRUE(MoveWindow(far, kMax - 5, kMax - 5, kMax, kMax, TRUE));
  desktop().compositor().Pump();
  EXPECT_EQ(ScreenColor(50, 15), RGB(255, 0, 0));
  // The right edge is now kMin + 100 + kMax = 99, so x = 50 lies on the child and x = 150 still
  // shows the parent.
  ASSERT_TRUE(MoveWindow(wide, kMin + 100, 10, kMax, 20, TRUE));  // now to x 99
  desktop().compositor().Pump();
  EXPECT_EQ(ScreenColor(50, 15), RGB(0, 128, 0));
  EXPECT_EQ(ScreenColor(150, 15), RGB(255, 0, 0));
  EXPECT_EQ(WindowFromPoint({50, 15}), wide);
  // Right and bottom edges are exclusive, so even the window whose rectangle ends at (kMax, kMax)
  // does not contain that point.
  EXPECT_EQ(WindowFromPoint({kMax, kMax}), 0);
  EXPECT_EQ(WindowFromPoint({kMin, kMin}), 0);
  Rect r;
  ASSERT_TRUE(GetWindowRect(far, &r));
  EXPECT_EQ(r, (Rect{kMax - 5, kMax - 5, kMax, kMax}));
  // The window lies wholly outside its parent, yet invalidating it succeeds.
  EXPECT_TRUE(InvalidateRect(far, nullptr, FALSE));
  const Rect everything{kMin, kMin, kMax, kMax};
  EXPECT_TRUE(InvalidateRect(top, &everything, FALSE));
  // The rectangle over the whole range must be cut to the window and still leave damage to paint.
  // Had its width wrapped round, it could have looked empty.
  EXPECT_GT(desktop().compositor().Pump(), 0);
}

}  // namespace
}  // namespace vitrelle::testing
