// The capture copies what the screen shows at a window's rectangle, through
// the window's own device context, into a picture that owns its handles.
#include <gtest/gtest.h>

#include "core/CaptureWindowArea.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Picture.h"
#include "platform/PlatformFixture.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace vitrelle::core {
namespace {

using namespace vitrelle::platform;
using vitrelle::testing::MakeWindow;
using vitrelle::testing::WindowSpec;

constexpr COLORREF kParent = RGB(10, 120, 200);
constexpr COLORREF kSibling = RGB(250, 200, 0);
constexpr COLORREF kChild = RGB(200, 0, 50);

struct Scene {
  HWND parent;
  HWND sibling;
  HWND child;
};

// A parent painted in one colour, a sibling at its left, and the child to
// capture overlapping both; the child is hidden before the capture.
Scene MakeScene() {
  Scene s;
  s.parent = MakeWindow({.rect = Rect::FromXYWH(20, 20, 300, 200), .color = kParent});
  s.sibling =
      MakeWindow({.parent = s.parent, .rect = Rect::FromXYWH(10, 10, 40, 40), .color = kSibling});
  s.child =
      MakeWindow({.parent = s.parent, .rect = Rect::FromXYWH(30, 20, 60, 30), .color = kChild});
  Desktop::Current().Pump();
  ShowWindow(s.child, SW_HIDE);
  Desktop::Current().Pump();
  return s;
}

COLORREF PictureColor(const Picture& picture, int x, int y) {
  return PixelToColorref(picture.Pixels()[static_cast<size_t>(y) * picture.WidthPixels() + x]);
}

class CaptureTest : public ::testing::TestWithParam<ColorDepth> {
 protected:
  CaptureTest() : desktop_({640, 480, GetParam(), 96}) {}
  // The colour as the screen shows it: the nearest palette colour in 8 bits.
  COLORREF Shown(COLORREF c) {
    if (GetParam() == ColorDepth::k32) return c;
    return PixelToColorref(desktop_.screen().NearestPaletteColor(ColorrefToPixel(c)));
  }
  Desktop desktop_;
};

TEST_P(CaptureTest, HiddenWindowYieldsWhatLiesBeneath) {
  Scene s = MakeScene();
  PictureRef picture = CaptureWindowArea(s.child, false, 0, 0, 60, 30);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->WidthPixels(), 60);
  EXPECT_EQ(picture->HeightPixels(), 30);
  EXPECT_TRUE(picture->OwnsHandles());
  const Screen& screen = desktop_.screen();
  // Every pixel is the screen's pixel at the child's rectangle.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(PictureColor(*picture, x, y),
                PixelToColorref(screen.PixelAt(20 + 30 + x, 20 + 20 + y)))
          << x << "," << y;
    }
  }
  // The sibling's corner shows in the top left, the parent beyond it; the
  // hidden child's own colour shows nowhere.
  EXPECT_EQ(PictureColor(*picture, 0, 0), Shown(kSibling));
  EXPECT_EQ(PictureColor(*picture, 59, 29), Shown(kParent));
  EXPECT_NE(PictureColor(*picture, 30, 15), kChild);
}

TEST_P(CaptureTest, PaletteOnlyOnA256ColourPaletteDevice) {
  Scene s = MakeScene();
  PictureRef picture = CaptureWindowArea(s.child, false, 0, 0, 60, 30);
  ASSERT_TRUE(picture);
  if (GetParam() == ColorDepth::k8) {
    ASSERT_NE(picture->Palette(), 0u);
    PALETTEENTRY captured[256];
    PALETTEENTRY system[256];
    ASSERT_EQ(GetPaletteEntries(picture->Palette(), 0, 256, captured), 256u);
    HDC screen = GetDC(0);
    ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
    ReleaseDC(0, screen);
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(captured[i].peRed, system[i].peRed) << i;
      EXPECT_EQ(captured[i].peGreen, system[i].peGreen) << i;
      EXPECT_EQ(captured[i].peBlue, system[i].peBlue) << i;
    }
  } else {
    EXPECT_EQ(picture->Palette(), 0u);
  }
}

TEST_P(CaptureTest, NothingOutlivesAThousandCaptures) {
  Scene s = MakeScene();
  const ObjectCounts before = desktop_.Counts();
  for (int i = 0; i < 1000; ++i) {
    PictureRef picture = CaptureWindowArea(s.child, false, 0, 0, 60, 30);
    ASSERT_TRUE(picture);
  }
  EXPECT_EQ(desktop_.Counts(), before);
}

INSTANTIATE_TEST_SUITE_P(Depths, CaptureTest, ::testing::Values(ColorDepth::k32, ColorDepth::k8),
                         [](const auto& info) {
                           return info.param == ColorDepth::k8 ? "Palette8" : "TrueColor32";
                         });

TEST(CaptureEdgeTest, ZeroSizeAndBadWindowNeitherCrashNorLeak) {
  Desktop desktop({320, 240, ColorDepth::k32, 96});
  HWND w = MakeWindow({.rect = Rect::FromXYWH(0, 0, 50, 50)});
  desktop.Pump();
  const ObjectCounts before = desktop.Counts();
  {
    // A zero size goes to the platform unchanged; whatever picture comes
    // back owns what it holds.
    PictureRef empty = CaptureWindowArea(w, false, 0, 0, 0, 0);
    PictureRef bad = CaptureWindowArea(0x1ABCDEFu, false, 0, 0, 10, 10);
    (void)empty;
    (void)bad;
  }
  EXPECT_EQ(desktop.Counts(), before);
}

TEST(BitmapToPictureTest, RefusedBitmapGivesNoPictureAndLeavesTheHandles) {
  Desktop desktop({64, 64, ColorDepth::k32, 96});
  EXPECT_FALSE(BitmapToPicture(0, 0));
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(0, screen);
  {
    PictureRef picture = BitmapToPicture(bitmap, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Handle(), bitmap);
    EXPECT_EQ(desktop.Counts().bitmaps, 1);
  }
  // The owning picture deleted its bitmap on its last release.
  EXPECT_EQ(desktop.Counts().bitmaps, 0);
  EXPECT_FALSE(DeleteObject(bitmap));
}

}  // namespace
}  // namespace vitrelle::core
