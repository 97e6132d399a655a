// Picture objects: creation from a bitmap, ownership, sizes, drawing.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Ole.h"
#include "platform/Picture.h"

namespace vitrelle::testing {
namespace {

// Builds GDI bitmaps and palettes, wraps them in pictures and checks what comes back: result
// codes, reference counts, live-object counts and pixels read from a DC. Tests that draw on a
// shared target call Canvas, which leaves the DC, its bitmap and the previously selected object in
// members for TearDown to undo. The size test stays outside the fixture because it needs a desktop
// of a different resolution for each case.
class PictureTest : public PlatformTest {
 protected:
  // A memory DC over a w x h bitmap filled with `paper`.
  HDC Canvas(int w, int h, COLORREF paper) {
    // Call this at most once per test: a second call would overwrite the three members, and
    // TearDown could then free just the newer set.
    dc_ = CreateCompatibleDC(0);
    bmp_ = CreateCompatibleBitmap(dc_, w, h);
    old_ = SelectObject(dc_, bmp_);
    FillSolidRect(dc_, {0, 0, w, h}, paper);
    return dc_;
  }
  void TearDown() override {
    // A test that called no Canvas has a zero dc_ and nothing to free. Otherwise the old object
    // goes back first, since GDI does not delete a bitmap that is still selected into a DC.
    if (dc_) {
      SelectObject(dc_, old_);
      DeleteDC(dc_);
      DeleteObject(bmp_);
    }
  }

  HDC dc_ = 0;
  HBITMAP bmp_ = 0;
  HGDIOBJ old_ = 0;
};

TEST_F(PictureTest, CreatePictureIndirectChecksItsArguments) {
  HDC screen = GetDC(0);
  const HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 4);
  ReleaseDC(0, screen);
  LOGPALETTE log{0x300, 2, {}};
  const HPALETTE pal = CreatePalette(&log);
  const std::uint32_t one_pixel = 0xFF000000u;
  // The handle belonged to a real bitmap and is deleted at once, so the StaleBitmap case needs
  // more than a test for zero to be refused.
  const HBITMAP stale = CreateBitmapFromPixels(1, 1, &one_pixel, 4);
  DeleteObject(stale);

  // Each case edits a copy of this valid record, so a refusal comes from the one field or
  // interface that the case changes.
  const PICTDESC good{sizeof(PICTDESC), PICTYPE_BITMAP, bmp, pal, 0};
  const struct {
    const char* name;
    std::function<void(PICTDESC&)> edit;
    IID iid;
    HRESULT hr;
  } cases[] = {
      {"IPictureDisp", [](PICTDESC&) {}, IID_IPictureDisp, S_OK},
      {"IDispatch", [](PICTDESC&) {}, IID_IDispatch, S_OK},
      {"IUnknown", [](PICTDESC&) {}, IID_IUnknown, S_OK},
      {"NoPalette", [](PICTDESC& d) { d.hpal = 0; }, IID_IPictureDisp, S_OK},
      {"OtherInterface", [](PICTDESC&) {}, IID_IFontDisp, E_NOINTERFACE},
      {"ShortRecord", [](PICTDESC& d) { d.cbSizeofstruct = 16; }, IID_IPictureDisp, E_INVALIDARG},
      {"NotABitmap", [](PICTDESC& d) { d.picType = PICTYPE_NONE; }, IID_IPictureDisp, E_INVALIDARG},
      {"StaleBitmap", [&](PICTDESC& d) { d.hbitmap = stale; }, IID_IPictureDisp, E_INVALIDARG},
      {"BadPalette", [&](PICTDESC& d) { d.hpal = bmp; }, IID_IPictureDisp, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    PICTDESC desc = good;
    c.edit(desc);
    // A non-null start value makes the later null check prove that a failed call clears the
    // output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleCreatePictureIndirect(&desc, c.iid, FALSE, &out), c.hr) << c.name;
    if (c.hr != S_OK) {
      EXPECT_EQ(out, nullptr) << c.name;
      continue;
    }
    // The cast from void* holds for all accepted interface ids because the pointer handed out is
    // the Picture object itself.
    auto* picture = static_cast<Picture*>(out);
    EXPECT_EQ(picture->RefCount(), 1u);
    EXPECT_EQ(picture->Handle(), bmp);
    EXPECT_EQ(picture->Palette(), desc.hpal);
    EXPECT_EQ(picture->WidthPixels(), 8);
    // The count goes to 1 and back to 0 within the iteration, so a picture leaked by one case also
    // shows in the next.
    EXPECT_EQ(desktop().Counts().pictures, 1);
    picture->Release();
    EXPECT_EQ(desktop().Counts().pictures, 0);
  }
  EXPECT_EQ(OleCreatePictureIndirect(&good, IID_IPictureDisp, FALSE, nullptr), E_POINTER);
  // None of them owned the handles.
  EXPECT_EQ(desktop().Counts().bitmaps, 1);
  // Deleting succeeds here because the pictures were created with FALSE for ownership and left
  // both handles alive when released.
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_TRUE(DeleteObject(pal));
}

TEST_F(PictureTest, AnOwningPictureFreesItsHandlesWithItsLastReference) {
  HDC screen = GetDC(0);
  const HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 4);
  ReleaseDC(0, screen);
  LOGPALETTE log{0x300, 2, {}};
  const HPALETTE pal = CreatePalette(&log);
  PICTDESC desc{sizeof(PICTDESC), PICTYPE_BITMAP, bmp, pal, 0};
  void* out = nullptr;
  // TRUE hands both handles to the picture, so the test deletes neither of them.
  ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, &out), S_OK);
  // Adopt takes over the reference the call returned without adding one, which is why a single
  // copy brings the count to 2 and not 3.
  PictureRef first = PictureRef::Adopt(static_cast<Picture*>(out));
  PictureRef second = first;
  EXPECT_EQ(first->RefCount(), 2u);
  first = nullptr;
  EXPECT_EQ(desktop().Counts(), (ObjectCounts{.bitmaps = 1, .palettes = 1, .pictures = 1}));
  second = nullptr;
  EXPECT_EQ(desktop().Counts(), ObjectCounts{});
}

TEST(PictureSize, HimetricIsPixelsAtTheScreensResolutionRounded) {
  // A picture `pixels` wide and one pixel high.
  const struct {
    // HIMETRIC has 2540 units to the inch. At 96 dpi, 100 pixels give 100 * 2540 / 96 = 2645.8, so
    // 2646; at 120 dpi, 9 pixels give exactly 190.5, which rounds up to 191.
    int dpi, pixels, width_himetric, height_himetric;
  } cases[] = {{96, 100, 2646, 26}, {96, 3, 79, 26},      {120, 100, 2117, 21},
               {120, 9, 191, 21},   {144, 100, 1764, 18}, {144, 7, 123, 18}};
  for (const auto& c : cases) {
    // Declared before the picture, so the picture is released while its desktop still exists.
    Desktop d({64, 64, ColorDepth::k32, c.dpi});
    std::vector<std::uint32_t> px(c.pixels, 0xFF000000u);
    PictureRef p = Picture::FromPixels(c.pixels, 1, px.data(), 4 * c.pixels);
    EXPECT_EQ(p->WidthHimetric(), c.width_himetric) << c.dpi << " dpi, " << c.pixels << " px";
    EXPECT_EQ(p->HeightHimetric(), c.height_himetric) << c.dpi << " dpi";
  }
}

TEST_F(PictureTest, RenderCopiesClipsAndMapsToItsPalette) {
  // Greys 0x00, 0x10, ..., 0xF0 in a row.
  std::vector<std::uint32_t> px(16);
  // Multiplying by 0x010101 copies the grey into red, green and blue: i = 2 gives 0xFF202020.
  for (int i = 0; i < 16; ++i) px[i] = 0xFF000000u | (i * 0x10) * 0x010101u;
  PictureRef plain = Picture::FromPixels(16, 1, px.data(), 64);
  HDC dc = Canvas(20, 3, RGB(1, 2, 3));
  // Starting at x = -2 cuts off two source pixels: column 0 shows px[2], column 13 shows px[15],
  // and column 14 keeps the paper.
  ASSERT_TRUE(DrawPicture(dc, -2, 1, *plain));
  EXPECT_EQ(GetPixel(dc, 0, 1), PixelToColorref(px[2]));
  EXPECT_EQ(GetPixel(dc, 13, 1), PixelToColorref(px[15]));
  EXPECT_EQ(GetPixel(dc, 14, 1), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));

  LOGPALETTE log{0x300, 2, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  const HBITMAP bmp = CreateBitmapFromPixels(16, 1, px.data(), 64);
  PictureRef two_tone = PictureRef::Adopt(new Picture(desktop(), bmp, CreatePalette(&log), true));
  ASSERT_TRUE(DrawPicture(dc, 0, 2, *two_tone));
  for (int i = 0; i < 16; ++i) {
    // The nearer of the two palette entries wins: 0x70 is 112 from black and 143 from white, while
    // 0x80 is 128 from black and 127 from white.
    EXPECT_EQ(GetPixel(dc, i, 2), i * 0x10 < 0x80 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << i;
  }
  EXPECT_EQ(two_tone->Pixels(), px);  // the picture itself keeps its colours
}

TEST_F(PictureTest, RenderBlendsByAlpha) {
  const std::uint32_t px[3] = {0x00FF0000u, 0x80FF0000u, 0xFFFF0000u};
  PictureRef p = Picture::FromPixels(3, 1, px, 12);
  HDC dc = Canvas(3, 1, RGB(255, 255, 255));
  ASSERT_TRUE(DrawPicture(dc, 0, 0, *p));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  // Alpha 0x80 over white leaves 255 * (1 - 128/255) = 127 in green and blue, while red stays at
  // 255. The tolerance of 1 allows for either rounding.
  const COLORREF half = GetPixel(dc, 1, 0);
  EXPECT_EQ(GetRValue(half), 255);
  EXPECT_LE(std::abs(GetGValue(half) - 127), 1);
  EXPECT_LE(std::abs(GetBValue(half) - 127), 1);
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
}

// What a picture keeps to draw itself (whether it is opaque, a premultiplied
// copy of its pixels) follows every drawing call on its bitmap: drawn after
// one, it shows what a new picture of the same pixels shows.
TEST_F(PictureTest, APictureDrawnOnSinceItLastDrewDrawsWhatItHoldsNow) {
  const auto copy_from_screen = [](HDC dc, int x, int y, int w, int h) {
    HDC screen = GetDC(0);
    BitBlt(dc, x, y, w, h, screen, 5, 5, SRCCOPY);
    ReleaseDC(0, screen);
  };
  const struct {
    const char* name;
    std::function<void(HDC)> draw;
  } cases[] = {
      {"CopyOntoAllOfIt", [&](HDC dc) { copy_from_screen(dc, 0, 0, 3, 2); }},
      {"CopyOntoPartOfIt", [&](HDC dc) { copy_from_screen(dc, 1, 0, 1, 1); }},
      {"CopyThroughAClip",
       [&](HDC dc) {
         // The clip limits the copy to two pixels of the top row. It is removed afterwards so that
         // it does not stay on the DC.
         IntersectClipRect(dc, 0, 0, 2, 1);
         copy_from_screen(dc, 0, 0, 3, 2);
         SelectClipRgn(dc, 0);
       }},
      {"Fill",
       [](HDC dc) {
         FillSolidRect(dc, {0, 1, 3, 2}, RGB(0, 0, 255));
       }},
      {"OnePixel", [](HDC dc) { SetPixel(dc, 2, 1, RGB(0, 255, 0)); }},
  };
  // The picture drawn on white, pixel by pixel.
  const auto drawn = [](const Picture& p) {
    HDC dc = CreateCompatibleDC(0);
    const HBITMAP bmp = CreateCompatibleBitmap(dc, 3, 2);
    const HGDIOBJ old = SelectObject(dc, bmp);
    FillSolidRect(dc, {0, 0, 3, 2}, RGB(255, 255, 255));
    DrawPicture(dc, 0, 0, p);
    std::vector<COLORREF> out;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) out.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return out;
  };
  // Transparent, partly transparent and opaque pixels are mixed, so an outdated opacity flag or
  // premultiplied copy would alter the result.
  const std::uint32_t px[6] = {0x00FF0000u, 0x80FF0000u, 0xFFFF0000u,
                               0x4000FF00u, 0xFF0000FFu, 0x80000000u};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PictureRef p = Picture::FromPixels(3, 2, px, 12);
    // This first drawing is needed: it gives the picture the chance to store its derived data
    // before the bitmap changes underneath it.
    const std::vector<COLORREF> before = drawn(*p);
    HDC dc = CreateCompatibleDC(0);
    // The change goes through GDI on the picture's own bitmap, not through a method of Picture.
    const HGDIOBJ old = SelectObject(dc, p->Handle());
    c.draw(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    const std::vector<std::uint32_t> now = p->Pixels();
    ASSERT_NE(now, std::vector<std::uint32_t>(px, px + 6));  // the call did draw
    const PictureRef fresh = Picture::FromPixels(3, 2, now.data(), 12);
    EXPECT_EQ(drawn(*p), drawn(*fresh));
    // Without a visible change, the comparison with the fresh picture could pass on old data.
    EXPECT_NE(drawn(*p), before);
  }
}

TEST_F(PictureTest, PngRoundTripKeepsEveryPixel) {
  std::vector<std::uint32_t> px(5 * 3);
  // The product wraps modulo 2^32 for the last pixel, giving 0x010100FC. No alpha here is 0 or
  // 0xFF, so the colours of translucent pixels have to survive as well.
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0x11223344u * static_cast<std::uint32_t>(i + 1);
  PictureRef p = Picture::FromPixels(5, 3, px.data(), 20);
  PictureRef back = Picture::FromPng(p->ToPng());
  EXPECT_EQ(back->WidthPixels(), 5);
  EXPECT_EQ(back->Pixels(), px);
  EXPECT_THROW(Picture::FromPng({1, 2, 3, 4}), std::runtime_error);
  EXPECT_THROW(Picture::FromPixels(0, 3, px.data(), 20), std::invalid_argument);
}

}  // namespace
}  // namespace vitrelle::testing
