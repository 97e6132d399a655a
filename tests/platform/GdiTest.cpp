// Device contexts, bitmaps, block copies, device capabilities, and what every
// call does with a handle it does not know.
#include <functional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/GdiObjects.h"

namespace vitrelle::testing {
namespace {

// No pixel of ScreenPattern on a 640 x 480 screen can equal this: there the pattern's blue is at
// most 2 * 16 + 1 = 33, and the sentinel's is 0x56 = 86. A pixel that still holds it was therefore
// not written by a copy from the screen.
constexpr COLORREF kSentinel = RGB(0x12, 0x34, 0x56);

// The colour the test writes at each screen pixel.
COLORREF ScreenPattern(int x, int y) { return RGB(x & 0xFF, y & 0xFF, (x >> 8) * 16 + (y >> 8)); }

// Fixture that gives every screen pixel a known colour before each test, and lends one memory DC
// at a time. The pattern differs at every position of a 640 x 480 screen, since blue carries the
// bits of x and y above the low eight: (44, 200) and (300, 200) share red 44 and green 200, but
// have blue 0 and 16. A pixel copied from the wrong place therefore shows.
class GdiTest : public PlatformTest {
 protected:
  // Writes straight into the screen's memory, so the expected colours do not depend on the drawing
  // calls under test.
  void SetUp() override {
    Screen& s = desktop().screen();
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        // The stride is in bytes and a pixel takes four, so y * stride / 4 is the index of the
        // row's first pixel. The row step comes from the stride, not from the width, because rows
        // may be padded.
        s.Pixels()[y * s.StrideBytes() / 4 + x] = ColorrefToPixel(ScreenPattern(x, y));
      }
    }
  }

  // A memory DC holding a w x h bitmap filled with the sentinel colour.
  HDC MemoryDc(int w, int h) {
    // The bitmap and the object it displaced are kept in the fixture's only pair of fields, so
    // each MemoryDc needs its FreeMemoryDc before the next call. A second call in between would
    // overwrite the first one's handles.
    HDC dc = CreateCompatibleDC(0);
    bitmap_ = CreateCompatibleBitmap(dc, w, h);
    old_ = SelectObject(dc, bitmap_);
    FillSolidRect(dc, {0, 0, w, h}, kSentinel);
    return dc;
  }
  // Must be given the DC of the latest MemoryDc, as the other two handles come from the fields.
  // The bitmap goes last: DeleteObject refuses one that is still selected into a DC.
  void FreeMemoryDc(HDC dc) {
    SelectObject(dc, old_);
    DeleteDC(dc);
    DeleteObject(bitmap_);
  }

  // The bitmap selected into the current memory DC, owned by the fixture until FreeMemoryDc
  // deletes it.
  HBITMAP bitmap_ = 0;
  // What the memory DC held before bitmap_, to be selected back before the DC goes.
  HGDIOBJ old_ = 0;
};

// --- BitBlt -----------------------------------------------------------------

struct BlitCase {
  // Used as the test's name suffix, so it must be unique in the list and hold only characters that
  // GoogleTest allows in a name.
  const char* name;
  Point src;  // on the screen
  Point dst;  // in a 40 x 30 bitmap
  Size size;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

class BlitTest : public GdiTest, public ::testing::WithParamInterface<BlitCase> {};

// Works out for each of the 1200 bitmap pixels whether the copy should reach it, and compares all
// of them, so that both a missing pixel and a stray one fail.
TEST_P(BlitTest, CopiesExactlyAndClipsAtBothSurfacesEdges) {
  const BlitCase& c = GetParam();
  HDC screen = GetDC(0);
  HDC mem = MemoryDc(40, 30);
  // The call succeeds even when clipping leaves nothing to copy, as in SourceOutside and Empty.
  ASSERT_TRUE(BitBlt(mem, c.dst.x, c.dst.y, c.size.width, c.size.height, screen, c.src.x, c.src.y,
                     SRCCOPY));
  const Rect dst_rect = Rect::FromXYWH(c.dst.x, c.dst.y, c.size.width, c.size.height);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The screen pixel that lands on (x, y). With source (300, 200) and destination (-10, -5),
      // bitmap pixel (0, 0) takes screen pixel (310, 205): clipping at the destination must move
      // the source start by the same amount.
      const Point from{c.src.x + x - c.dst.x, c.src.y + y - c.dst.y};
      // Both ends must be inside. For SourceOffTopLeft, pixel (0, 0) would come from (-15, -10)
      // and keeps the sentinel, while (15, 10) comes from (0, 0) and is copied. For
      // SourceOffBottomRight only 20 columns and 10 rows are left.
      const bool copied = dst_rect.Contains({x, y}) && Rect{0, 0, 640, 480}.Contains(from);
      ASSERT_EQ(GetPixel(mem, x, y), copied ? ScreenPattern(from.x, from.y) : kSentinel)
          << "at " << x << "," << y;
    }
  }
  FreeMemoryDc(mem);
  ReleaseDC(0, screen);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, BlitTest,
    ::testing::Values(BlitCase{"Inside", {300, 200}, {0, 0}, {40, 30}},
                      BlitCase{"Part", {300, 200}, {5, 7}, {10, 12}},
                      BlitCase{"PastDestinationEdge", {300, 200}, {25, 20}, {40, 30}},
                      BlitCase{"BeforeDestinationEdge", {300, 200}, {-10, -5}, {40, 30}},
                      BlitCase{"SourceOffTopLeft", {-15, -10}, {0, 0}, {40, 30}},
                      BlitCase{"SourceOffBottomRight", {620, 470}, {0, 0}, {40, 30}},
                      BlitCase{"SourceOutside", {700, 500}, {0, 0}, {40, 30}},
                      BlitCase{"Empty", {300, 200}, {0, 0}, {0, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new compatible bitmap is black wherever nothing has been written yet, and
// its first copy writes exactly the pixels a copy writes, whether it covers
// the whole bitmap (which needs no zeroing first) or not. Each case takes the
// memory of a bitmap just filled and deleted, so that what was not zeroed
// would show.
TEST_F(GdiTest, ANewBitmapIsBlackWhereItsFirstCopyDoesNotWrite) {
  const struct {
    const char* name;
    Point src;  // on the screen; the bitmap itself for kFromItself
    Point dst;  // in the 40 x 30 bitmap, logical
    Size size;
    // Added to logical coordinates to give bitmap pixels, so a destination of (-3, -2) under a
    // viewport of (3, 2) starts at pixel (0, 0) and covers the whole bitmap.
    Point viewport;  // of the bitmap's DC
  } cases[] = {
      {"Whole", {300, 200}, {0, 0}, {40, 30}, {0, 0}},
      {"Part", {300, 200}, {5, 7}, {10, 12}, {0, 0}},
      {"PastTheBottomRight", {300, 200}, {25, 20}, {40, 30}, {0, 0}},
      {"OverEveryEdge", {300, 200}, {-10, -5}, {60, 40}, {0, 0}},
      {"SourceOffTheScreen", {-15, -10}, {0, 0}, {40, 30}, {0, 0}},
      {"MovedByTheViewport", {300, 200}, {0, 0}, {40, 30}, {3, 2}},
      {"WholeThroughTheViewport", {300, 200}, {-3, -2}, {40, 30}, {3, 2}},
      {"Nothing", {300, 200}, {0, 0}, {0, 30}, {0, 0}},
      {"FromItself", {0, 0}, {0, 0}, {40, 30}, {0, 0}},
  };
  HDC screen = GetDC(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The freed memory is full of the sentinel colour, so a new bitmap that takes it over without
    // zeroing would show that colour where black is expected.
    FreeMemoryDc(MemoryDc(40, 30));  // leaves its filled memory behind
    HDC mem = CreateCompatibleDC(0);
    const HBITMAP bmp = CreateCompatibleBitmap(mem, 40, 30);
    const HGDIOBJ old = SelectObject(mem, bmp);
    // Set before the first copy, because whether that copy covers the bitmap has to be judged in
    // device pixels: {0, 0} with size 40 x 30 covers it without the viewport, but not when moved
    // by (3, 2).
    SetViewportOrgEx(mem, c.viewport.x, c.viewport.y, nullptr);
    const bool from_itself = std::string(c.name) == "FromItself";
    // No pixel is read or written between making the bitmap and this call, so it really is the
    // first use. For FromItself the source is that same unwritten bitmap, which must read as
    // black.
    ASSERT_TRUE(BitBlt(mem, c.dst.x, c.dst.y, c.size.width, c.size.height,
                       from_itself ? mem : screen, c.src.x, c.src.y, SRCCOPY));
    // Back to the origin, so that the GetPixel calls below take plain bitmap coordinates.
    SetViewportOrgEx(mem, 0, 0, nullptr);
    // The destination in bitmap pixels. MovedByTheViewport gives left 3 and top 2, so pixel (3, 2)
    // takes screen pixel (300, 200), and the three columns and two rows before it stay black.
    const Rect dst_rect =
        Rect::FromXYWH(c.dst.x + c.viewport.x, c.dst.y + c.viewport.y, c.size.width, c.size.height);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const Point from{c.src.x + x - dst_rect.left, c.src.y + y - dst_rect.top};
        // A bitmap copied onto itself gains no colour, so every one of its pixels is expected to
        // be black.
        const bool copied =
            !from_itself && dst_rect.Contains({x, y}) && Rect{0, 0, 640, 480}.Contains(from);
        ASSERT_EQ(GetPixel(mem, x, y), copied ? ScreenPattern(from.x, from.y) : RGB(0, 0, 0))
            << "at " << x << "," << y;
      }
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
  }
  ReleaseDC(0, screen);
}

// A deleted bitmap's memory goes to a later bitmap only as what that bitmap
// is: one of its own size, black before anything is written, and holding
// every pixel written to it (a wrong size or stride would show as a pixel
// out of place). The zero-size bitmap is a black 1 x 1 one.
TEST_F(GdiTest, ABitmapMadeAfterOthersWereDeletedIsItsOwnSizeAndBlack) {
  const struct {
    const char* name;
    // Differs from the size below only in NoSize, where 0 x 0 is asked for and 1 x 1 is made.
    Size made;  // the size asked for
    Size is;    // the size it has
  } cases[] = {
      {"SameAsTheLast", {40, 30}, {40, 30}},
      {"Turned", {30, 40}, {30, 40}},
      {"Narrower", {39, 30}, {39, 30}},
      {"OnePixel", {1, 1}, {1, 1}},
      {"NoSize", {0, 0}, {1, 1}},
      {"Wide", {300, 2}, {300, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves freed memory of several shapes. 40 x 30 and 30 x 40 have the same 1200 pixels but
    // different row lengths, so a reuse that compared only the pixel count would be caught.
    for (Size left : {Size{40, 30}, Size{1, 1}, Size{30, 40}}) {
      FreeMemoryDc(MemoryDc(left.width, left.height));  // leaves its filled memory behind
    }
    HDC mem = CreateCompatibleDC(0);
    const HBITMAP bmp = CreateCompatibleBitmap(mem, c.made.width, c.made.height);
    const HGDIOBJ old = SelectObject(mem, bmp);
    // The size is read from the pixman image itself, since pixels read back inside the expected
    // area could not reveal an image that is too large.
    const BitmapObject* object = desktop().gdi().FindBitmap(bmp);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(pixman_image_get_width(object->Image()), c.is.width);
    ASSERT_EQ(pixman_image_get_height(object->Image()), c.is.height);
    for (int y = 0; y < c.is.height; ++y) {
      for (int x = 0; x < c.is.width; ++x) {
        ASSERT_EQ(GetPixel(mem, x, y), RGB(0, 0, 0)) << "at " << x << "," << y;
      }
    }
    // Everything is written before anything is read back. Reading each pixel just after writing it
    // would miss a later row that overwrites an earlier one, as a stride that is too short makes
    // it do.
    for (int y = 0; y < c.is.height; ++y) {
      for (int x = 0; x < c.is.width; ++x) SetPixel(mem, x, y, ScreenPattern(x, y));
    }
    for (int y = 0; y < c.is.height; ++y) {
      for (int x = 0; x < c.is.width; ++x) {
        ASSERT_EQ(GetPixel(mem, x, y), ScreenPattern(x, y)) << "at " << x << "," << y;
      }
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
  }
}

// The reverse direction of the blit cases: a 40 x 30 block placed at (620, 470) leaves room for 20
// columns and 10 rows, so the last pixel written is (639, 479).
TEST_F(GdiTest, BlitToTheScreenClipsAtItsEdges) {
  HDC mem = MemoryDc(40, 30);
  HDC screen = GetDC(0);
  ASSERT_TRUE(BitBlt(screen, 620, 470, 40, 30, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(ScreenColor(639, 479), kSentinel);
  EXPECT_EQ(ScreenColor(620, 470), kSentinel);
  EXPECT_EQ(ScreenColor(619, 470), ScreenPattern(619, 470));
  // Without clipping, column 640 of row 470 would fall on column 0 of row 471 where rows follow
  // each other without padding.
  EXPECT_EQ(ScreenColor(0, 471), ScreenPattern(0, 471));  // nothing wraps round
  EXPECT_EQ(ScreenColor(620, 469), ScreenPattern(620, 469));
  ReleaseDC(0, screen);
  FreeMemoryDc(mem);
}

// Source and destination overlap, shifted by (5, 3). Screen pixel (105, 103) is overwritten with
// (100, 100) but is also the source for (110, 106), so a plain copy from the top down would pass
// on pixels it had already replaced.
TEST_F(GdiTest, OverlappingCopyWithinTheScreenCopiesTheOriginalPixels) {
  HDC screen = GetDC(0);
  ASSERT_TRUE(BitBlt(screen, 105, 103, 50, 40, screen, 100, 100, SRCCOPY));
  for (int y = 103; y < 143; ++y) {
    for (int x = 105; x < 155; ++x) {
      ASSERT_EQ(ScreenColor(x, y), ScreenPattern(x - 5, y - 3)) << x << "," << y;
    }
  }
  ReleaseDC(0, screen);
}

// The child starts at screen (100 + 180, 100 + 50) = (280, 150) and is 40 wide, but the form ends
// at x = 300. Only columns 280 to 299 of the child are visible, so the copy must stop there.
TEST_F(GdiTest, WritingThroughAWindowDcIsClippedToItsVisibleArea) {
  HWND form = MakeWindow({.rect = Rect::FromXYWH(100, 100, 200, 100)});
  HWND child = MakeWindow({.parent = form, .rect = Rect::FromXYWH(180, 50, 40, 30)});
  desktop().Pump();
  HDC mem = MemoryDc(40, 30);
  HDC dc = GetDC(child);
  ASSERT_TRUE(BitBlt(dc, 0, 0, 40, 30, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(ScreenColor(280, 150), kSentinel);
  EXPECT_EQ(ScreenColor(299, 179), kSentinel);
  EXPECT_EQ(ScreenColor(300, 150), ScreenPattern(300, 150));  // beyond the form
  // The DC was got while the child was visible. Hiding the child must still stop drawing through
  // it, so the clip has to follow the window's present state rather than its state at GetDC.
  ShowWindow(child, SW_HIDE);
  FillSolidRect(dc, {0, 0, 40, 30}, RGB(1, 2, 3));  // hidden: draws nothing
  EXPECT_EQ(ScreenColor(280, 150), kSentinel);
  ReleaseDC(child, dc);
  FreeMemoryDc(mem);
}

// --- device capabilities ----------------------------------------------------

TEST(GdiCaps, ReportTheScreensDepthPaletteAndResolution) {
  const struct {
    ColorDepth depth;
    int dpi;
    // A twip is 1/1440 inch, so twips per pixel is 1440 / dpi: 15 at 96, 12 at 120 and 10 at 144.
    // The palette figures are nonzero only at 8 bits, where RC_PALETTE is set as well.
    int bits, rastercaps, size_palette, reserved, twips;
  } cases[] = {
      {ColorDepth::k32, 96, 32, RC_BITBLT, 0, 0, 15},
      {ColorDepth::k32, 120, 32, RC_BITBLT, 0, 0, 12},
      {ColorDepth::k8, 144, 8, RC_BITBLT | RC_PALETTE, 256, 20, 10},
      {ColorDepth::k8, 96, 8, RC_BITBLT | RC_PALETTE, 256, 20, 15},
  };
  for (const auto& c : cases) {
    Desktop d({320, 200, c.depth, c.dpi});
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    for (HDC dc : {screen, mem}) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(c.depth) << " bits, " << c.dpi
                                        << " dpi, " << (dc == mem ? "memory" : "screen"));
      EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
      EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS), c.rastercaps);
      EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.size_palette);
      EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), c.reserved);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
      EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 320);
      EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 200);
    }
    EXPECT_EQ(d.screen().TwipsPerPixel(), c.twips);
    DeleteDC(mem);
    ReleaseDC(0, screen);
  }
}

// --- bitmaps and selection --------------------------------------------------

TEST(GdiBitmaps, CompatibleBitmapsOfEverySize) {
  const struct {
    ColorDepth depth;
    int w, h;
    bool valid;
    BitmapInfo info;
  } cases[] = {
      {ColorDepth::k32, 10, 20, true, {10, 20, 32}}, {ColorDepth::k8, 10, 20, true, {10, 20, 8}},
      {ColorDepth::k32, 0, 5, true, {1, 1, 1}},      {ColorDepth::k32, 5, 0, true, {1, 1, 1}},
      {ColorDepth::k8, 0, 0, true, {1, 1, 1}},       {ColorDepth::k32, -1, 5, false, {}},
      {ColorDepth::k32, 5, -3, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    Desktop d({320, 200, c.depth, 96});
    HDC mem = CreateCompatibleDC(0);
    // The DC still holds its initial bitmap here, and the new one nevertheless takes the desktop's
    // depth, 8 or 32 bits, when neither side is zero.
    const HBITMAP bmp = CreateCompatibleBitmap(mem, c.w, c.h);
    ASSERT_EQ(bmp != 0, c.valid);
    if (!c.valid) continue;
    BitmapInfo info;
    ASSERT_TRUE(GetBitmapInfo(bmp, &info));
    EXPECT_EQ(info.width, c.info.width);
    EXPECT_EQ(info.height, c.info.height);
    EXPECT_EQ(info.bits_per_pixel, c.info.bits_per_pixel);
    const HGDIOBJ old = SelectObject(mem, bmp);
    EXPECT_NE(old, 0u);
    EXPECT_TRUE(BitBlt(mem, 0, 0, 1, 1, mem, 0, 0, SRCCOPY));
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(mem);
    // The memory DC's initial bitmap is not counted, so the counts return to nothing once the
    // test's own objects are deleted.
    EXPECT_EQ(d.Counts(), ObjectCounts{});
  }
}

// Follows one bitmap between two DCs. While it is selected, neither a second SelectObject nor
// DeleteObject may take it, and both must fail without disturbing the first selection.
TEST_F(GdiTest, ABitmapIsSelectedIntoOneDcAtATimeAndCannotBeDeletedThere) {
  HDC a = CreateCompatibleDC(0);
  HDC b = CreateCompatibleDC(0);
  const HBITMAP bmp = CreateCompatibleBitmap(a, 8, 8);
  const HGDIOBJ stock = SelectObject(a, bmp);
  BitmapInfo info;
  ASSERT_TRUE(GetBitmapInfo(stock, &info));  // a memory DC starts with a 1x1 bitmap
  EXPECT_EQ(info.width, 1);
  EXPECT_EQ(info.height, 1);
  EXPECT_EQ(SelectObject(b, bmp), 0u);
  EXPECT_FALSE(DeleteObject(bmp));
  // Selecting the stock bitmap returns the displaced one, which also proves that the two refused
  // calls left bmp where it was.
  EXPECT_EQ(SelectObject(a, stock), bmp);
  EXPECT_NE(SelectObject(b, bmp), 0u);  // free again
  EXPECT_TRUE(DeleteDC(b));             // deleting the DC lets go of it
  EXPECT_TRUE(DeleteObject(bmp));
  // Deleting a stock object reports success but does nothing, as the lookup after it shows.
  EXPECT_TRUE(DeleteObject(stock));  // stock objects stay
  EXPECT_TRUE(GetBitmapInfo(stock, &info));
  DeleteDC(a);
  EXPECT_EQ(desktop().Counts(), ObjectCounts{});
}

// A DC got from a window goes back through ReleaseDC with that same window, and a created one
// through DeleteDC. Each wrong pairing must fail and free nothing, hence the count of 2 before the
// right calls are made.
TEST_F(GdiTest, DcsGoBackTheWayTheyCame) {
  HWND w = MakeWindow({.rect = Rect::FromXYWH(0, 0, 10, 10)});
  HDC window_dc = GetWindowDC(w);
  HDC mem = CreateCompatibleDC(window_dc);
  EXPECT_FALSE(DeleteDC(window_dc));
  EXPECT_EQ(ReleaseDC(w, mem), 0);
  EXPECT_EQ(ReleaseDC(0, window_dc), 0);  // not that window's
  EXPECT_EQ(desktop().Counts().dcs, 2);
  EXPECT_EQ(ReleaseDC(w, window_dc), 1);
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_EQ(desktop().Counts().dcs, 0);
}

// --- invalid handles --------------------------------------------------------

TEST_F(GdiTest, InvalidHandlesFailCleanly) {
  HWND w = MakeWindow({.rect = Rect::FromXYWH(0, 0, 10, 10)});
  HWND gone = MakeWindow({.rect = Rect::FromXYWH(0, 0, 10, 10)});
  HDC orphan = GetDC(gone);  // its window is destroyed below
  DestroyWindow(gone);
  HDC mem = CreateCompatibleDC(0);
  // Stays unselected throughout, since the table only offers it to DCs that refuse it. mem
  // therefore keeps its initial 1 x 1 bitmap, which is why x = 1 is already off the bitmap in the
  // GetPixel case.
  const HBITMAP bmp = CreateCompatibleBitmap(mem, 4, 4);
  HDC stale_dc = CreateCompatibleDC(0);
  DeleteDC(stale_dc);
  const HBITMAP stale_bmp = CreateCompatibleBitmap(mem, 4, 4);
  DeleteObject(stale_bmp);
  const HRGN rgn = CreateRectRgn(0, 0, 4, 4);
  const HRGN stale_rgn = CreateRectRgn(0, 0, 4, 4);
  DeleteObject(stale_rgn);
  const HANDLE32 junk = 0x7123ABCDu;
  Rect box;
  PALETTEENTRY entries[4];

  const struct {
    const char* call;
    // Handles, BOOLs, colours and counts are all widened to long long so that one table can hold
    // every call. The lambdas capture by reference and run only in the loop below.
    std::function<long long()> run;
    long long expected;
  } cases[] = {
      {"GetDC(gone)", [&] { return GetDC(gone); }, 0},
      {"GetWindowDC(junk)", [&] { return GetWindowDC(junk); }, 0},
      {"ReleaseDC(stale)", [&] { return ReleaseDC(0, stale_dc); }, 0},
      {"DeleteDC(window handle)", [&] { return DeleteDC(w); }, FALSE},
      {"CreateCompatibleDC(stale)", [&] { return CreateCompatibleDC(stale_dc); }, 0},
      {"SelectObject(stale dc)", [&] { return SelectObject(stale_dc, bmp); }, 0},
      {"SelectObject(stale bitmap)", [&] { return SelectObject(mem, stale_bmp); }, 0},
      {"SelectObject(junk)", [&] { return SelectObject(mem, junk); }, 0},
      {"SelectObject(bitmap into window dc)", [&] { return SelectObject(orphan, bmp); }, 0},
      {"DeleteObject(0)", [&] { return DeleteObject(0); }, FALSE},
      {"DeleteObject(stale bitmap)", [&] { return DeleteObject(stale_bmp); }, FALSE},
      {"DeleteObject(dc)", [&] { return DeleteObject(mem); }, FALSE},
      {"DeleteObject(window)", [&] { return DeleteObject(w); }, FALSE},
      {"GetDeviceCaps(stale)", [&] { return GetDeviceCaps(stale_dc, BITSPIXEL); }, 0},
      {"GetDeviceCaps(0)", [&] { return GetDeviceCaps(0, BITSPIXEL); }, 0},
      {"CreateCompatibleBitmap(stale)", [&] { return CreateCompatibleBitmap(stale_dc, 4, 4); }, 0},
      {"CreateBitmapFromPixels(null)", [&] { return CreateBitmapFromPixels(4, 4, nullptr, 16); },
       0},
      {"GetBitmapInfo(stale)",
       [&] {
         BitmapInfo i;
         return GetBitmapInfo(stale_bmp, &i);
       },
       FALSE},
      {"BitBlt(to stale)", [&] { return BitBlt(stale_dc, 0, 0, 1, 1, mem, 0, 0, SRCCOPY); }, FALSE},
      {"BitBlt(from stale)", [&] { return BitBlt(mem, 0, 0, 1, 1, stale_dc, 0, 0, SRCCOPY); },
       FALSE},
      {"BitBlt(other rop)", [&] { return BitBlt(mem, 0, 0, 1, 1, mem, 0, 0, 0x00EE0086); }, FALSE},
      {"BitBlt(from orphan)", [&] { return BitBlt(mem, 0, 0, 1, 1, orphan, 0, 0, SRCCOPY); },
       FALSE},
      {"GetPixel(stale)", [&] { return GetPixel(stale_dc, 0, 0); }, CLR_INVALID},
      {"GetPixel(orphan)", [&] { return GetPixel(orphan, 0, 0); }, CLR_INVALID},
      {"GetPixel(off the bitmap)", [&] { return GetPixel(mem, 1, 0); }, CLR_INVALID},
      {"SetPixel(stale)", [&] { return SetPixel(stale_dc, 0, 0, 0); }, CLR_INVALID},
      {"SetPixel(off the bitmap)", [&] { return SetPixel(mem, -1, 0, 0); }, CLR_INVALID},
      {"FillSolidRect(stale)",
       [&] {
         return FillSolidRect(stale_dc, {0, 0, 1, 1}, 0);
       },
       FALSE},
      {"DrawLine(junk)", [&] { return DrawLine(junk, 0, 0, 1, 1, 0); }, FALSE},
      {"FrameEllipse(orphan)",
       [&] {
         return FrameEllipse(orphan, {0, 0, 4, 4}, 0);
       },
       FALSE},
      {"CombineRgn(stale dst)", [&] { return CombineRgn(stale_rgn, rgn, rgn, RGN_OR); }, ERROR},
      {"CombineRgn(stale src)", [&] { return CombineRgn(rgn, rgn, stale_rgn, RGN_OR); }, ERROR},
      {"CombineRgn(bad mode)", [&] { return CombineRgn(rgn, rgn, rgn, 9); }, ERROR},
      {"PtInRegion(stale)", [&] { return PtInRegion(stale_rgn, 1, 1); }, FALSE},
      {"GetRgnBox(stale)", [&] { return GetRgnBox(stale_rgn, &box); }, ERROR},
      {"EqualRgn(stale)", [&] { return EqualRgn(stale_rgn, rgn); }, FALSE},
      {"SetWindowRgn(gone)", [&] { return SetWindowRgn(gone, rgn, TRUE); }, 0},
      {"SetWindowRgn(stale region)", [&] { return SetWindowRgn(w, stale_rgn, TRUE); }, 0},
      {"GetWindowRgn(none set)", [&] { return GetWindowRgn(w, rgn); }, ERROR},
      {"SelectPalette(stale palette)", [&] { return SelectPalette(mem, junk, FALSE); }, 0},
      {"RealizePalette(stale)", [&] { return RealizePalette(stale_dc); }, 0},
      {"GetPaletteEntries(junk)", [&] { return GetPaletteEntries(junk, 0, 4, entries); }, 0},
      {"GetSystemPaletteEntries(stale)",
       [&] { return GetSystemPaletteEntries(stale_dc, 0, 4, entries); }, 0},
      {"CreatePalette(null)", [&] { return CreatePalette(nullptr); }, 0},
      {"ShowWindow(gone)", [&] { return ShowWindow(gone, SW_SHOW); }, FALSE},
      {"MoveWindow(gone)", [&] { return MoveWindow(gone, 0, 0, 1, 1, TRUE); }, FALSE},
      {"EnableWindow(gone)", [&] { return EnableWindow(gone, TRUE); }, FALSE},
      {"InvalidateRect(gone)", [&] { return InvalidateRect(gone, nullptr, TRUE); }, FALSE},
      {"UpdateWindow(gone)", [&] { return UpdateWindow(gone); }, FALSE},
      {"GetWindowRect(gone)", [&] { return GetWindowRect(gone, &box); }, FALSE},
      {"GetParent(gone)", [&] { return GetParent(gone); }, 0},
      {"CreateDesktopWindow(gone parent)",
       [&] {
         WindowDesc d;
         d.parent = gone;
         return CreateDesktopWindow(d);
       },
       0},
  };
  // EXPECT rather than ASSERT, so one wrong result does not hide those after it.
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.call;
  EXPECT_EQ(ReleaseDC(gone, orphan), 1);  // a DC outliving its window is still given back
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_TRUE(DeleteObject(bmp));
  // Succeeds only if the region still belongs to the test: the failed SetWindowRgn calls must not
  // have taken it over.
  EXPECT_TRUE(DeleteObject(rgn));
  // Only w remains, so no failing call left behind an object that it had begun to make.
  EXPECT_EQ(desktop().Counts(), (ObjectCounts{.windows = 1}));
}

}  // namespace
}  // namespace vitrelle::testing
