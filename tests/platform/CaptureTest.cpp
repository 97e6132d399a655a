// Capturing what lies beneath a window, as a transparent control does it, and
// the accounting of every object the capture makes.
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Compositor.h"
#include "platform/Ole.h"
#include "platform/Picture.h"
#include "platform/Png.h"

namespace vitrelle::testing {
namespace {

// The colour depends on both coordinates, so a capture shifted by a pixel shows up as wrong
// colours. At (30, 40) red is 210, green is 440 & 255 = 184 and blue is 30 ^ 40 = 54.
std::uint32_t Gradient(int x, int y) {
  return 0xFF000000u | ((x * 7 & 0xFF) << 16) | ((y * 11 & 0xFF) << 8) | ((x ^ y) & 0xFF);
}

// The capture sequence of a control: the window's pixels into a compatible
// bitmap (with the system palette on a palette device), made into a picture
// that owns the bitmap and palette.
PictureRef CaptureWindow(HWND hwnd) {
  Rect r;
  if (!GetWindowRect(hwnd, &r)) return nullptr;
  HDC wdc = GetWindowDC(hwnd);
  HDC mem = CreateCompatibleDC(wdc);
  const HBITMAP bmp = CreateCompatibleBitmap(wdc, r.Width(), r.Height());
  const HGDIOBJ old = SelectObject(mem, bmp);
  HPALETTE pal = 0, old_pal = 0;
  // On a true-colour device pal stays 0, and the picture is made without a palette.
  if (GetDeviceCaps(wdc, RASTERCAPS) & RC_PALETTE) {
    LOGPALETTE log{0x300, 256, {}};
    GetSystemPaletteEntries(wdc, 0, 256, log.palPalEntry);
    pal = CreatePalette(&log);
    // The palette has to be selected and realized before the BitBlt, so that the copied pixels are
    // matched against it.
    old_pal = SelectPalette(mem, pal, FALSE);
    RealizePalette(mem);
  }
  BitBlt(mem, 0, 0, r.Width(), r.Height(), wdc, 0, 0, SRCCOPY);
  // The palette and the bitmap leave the DC before it is deleted, since both outlive it in the
  // picture.
  if (pal) SelectPalette(mem, old_pal, FALSE);
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(hwnd, wdc);
  PICTDESC desc{sizeof(PICTDESC), PICTYPE_BITMAP, bmp, pal, 0};
  void* out = nullptr;
  // TRUE makes the picture the owner of bmp and pal, which is why neither is deleted here.
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, &out))) return nullptr;
  // The call already returned a counted reference; taking another would keep the picture alive for
  // good.
  return PictureRef::Adopt(static_cast<Picture*>(out));
}

class CaptureTest : public ::testing::TestWithParam<ColorDepth> {
 protected:
  CaptureTest() : desktop_({640, 480, GetParam(), 96}) {
    std::vector<std::uint32_t> px(400 * 300);
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 400; ++x) px[y * 400 + x] = Gradient(x, y);
    }
    backdrop_ = Picture::FromPixels(400, 300, px.data(), 1600);
    WindowDesc form;
    form.rect = Rect::FromXYWH(20, 20, 400, 300);
    form.visible = true;
    form.painter = [this](HDC hdc, const Rect&) { DrawPicture(hdc, 0, 0, *backdrop_); };
    form_ = CreateDesktopWindow(form);
    control_ = MakeWindow({.parent = form_, .rect = Rect::FromXYWH(30, 40, 112, 17)});
    // Gets the form and the control painted, so a test starts with the gradient on the screen.
    desktop_.Pump();
  }

  Desktop desktop_;
  PictureRef backdrop_;
  HWND form_ = 0;
  HWND control_ = 0;
};

TEST_P(CaptureTest, AHiddenWindowsDcReadsWhatTheScreenShowsBeneathIt) {
  ShowWindow(control_, SW_HIDE);
  // The form must repaint the area the control uncovered before the capture reads it.
  desktop_.Pump();
  PictureRef shot = CaptureWindow(control_);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->WidthPixels(), 112);
  ASSERT_EQ(shot->HeightPixels(), 17);
  const std::vector<std::uint32_t> px = shot->Pixels();
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 112; ++x) {
      // The control sits at (30, 40) in the form, so its pixel (0, 0) covers the gradient's (30,
      // 40).
      const std::uint32_t beneath = Gradient(30 + x, 40 + y);
      const COLORREF want = GetParam() == ColorDepth::k32
                                ? PixelToColorref(beneath)
                                : PixelToColorref(desktop_.screen().NearestPaletteColor(beneath));
      ASSERT_EQ(PixelToColorref(px[y * 112 + x]), want) << x << "," << y;
    }
  }
  // Shown again as a background, the capture reproduces the screen exactly.
  ShowWindow(control_, SW_SHOW);
  // The lambda holds shot by value, which keeps the picture alive as long as the painter.
  SetWindowPainter(control_, [shot](HDC hdc, const Rect&) { DrawPicture(hdc, 0, 0, *shot); });
  desktop_.Pump();
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 112; ++x) {
      ASSERT_EQ(ScreenColor(20 + 30 + x, 20 + 40 + y), PixelToColorref(px[y * 112 + x]));
    }
  }
}

TEST_P(CaptureTest, AThousandCapturesLeaveNothingBehind) {
  const ObjectCounts before = desktop_.Counts();
  for (int i = 0; i < 1000; ++i) {
    PictureRef shot = CaptureWindow(control_);
    ASSERT_TRUE(shot);
    // Each shot is released at the end of its iteration, so one extra picture is the most that may
    // exist.
    ASSERT_EQ(desktop_.Counts().pictures, before.pictures + 1);
  }
  EXPECT_EQ(desktop_.Counts(), before);
}

TEST_P(CaptureTest, SnapshotsReadTheFramebufferWithoutPainting) {
  InvalidateRect(form_, nullptr, TRUE);  // pending, not painted by a snapshot
  const Image window = SnapshotWindow(control_);
  const Image client = SnapshotClient(form_);
  const Image screen = SnapshotScreen();
  // Damage still pending shows that the snapshots did not trigger a paint.
  EXPECT_FALSE(desktop_.compositor().PendingDamage().IsEmpty());
  ASSERT_EQ(window.width, 112);
  ASSERT_EQ(window.height, 17);
  ASSERT_EQ(client.width, 400);
  ASSERT_EQ(screen.width, 640);
  const Screen& s = desktop_.screen();
  EXPECT_EQ(window.ColorAt(0, 0), RGB(255, 0, 0));  // the control's colour
  EXPECT_EQ(client.ColorAt(5, 6), PixelToColorref(s.DisplayColor(Gradient(5, 6))));
  // The form ends at x = 420, so (600, 400) is bare desktop.
  EXPECT_EQ(screen.ColorAt(600, 400),
            PixelToColorref(s.DisplayColor(ColorrefToPixel(DesktopColor()))));
  EXPECT_THROW(SnapshotWindow(0), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Depths, CaptureTest, ::testing::Values(ColorDepth::k32, ColorDepth::k8),
                         [](const auto& info) {
                           // Becomes the suffix of the test name, where GoogleTest does not accept
                           // spaces or punctuation.
                           return info.param == ColorDepth::k32 ? "TrueColor" : "Palette";
                         });

}  // namespace
}  // namespace vitrelle::testing
