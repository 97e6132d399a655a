// Text made ready once (a prepared run) draws through a DC what the same text
// drawn from its string draws, on either kind of screen: straight onto the
// screen, through a clip of more than one rectangle, and, on an 8-bit
// screen, mapped to the palette over the same area. A run made at other
// measures than the renderer's now draws nothing.
#include <functional>
#include <string>
#include <vector>

#include "PinnedFont.h"
#include "PlatformFixture.h"
#include "platform/Font.h"
#include "platform/Gdi.h"
#include "platform/TextRenderer.h"

namespace vitrelle::testing {
namespace {

constexpr int kW = 120, kH = 40;

class TextRunDrawTest : public PlatformTest, public ::testing::WithParamInterface<ColorDepth> {
 protected:
  TextRunDrawTest() : PlatformTest({kW, kH, GetParam(), 96}) {
    desktop().text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
  }

  // The screen after the drawing, the screen first filled with paper and
  // the DC clipped to two boxes when `clipped`.
  std::vector<COLORREF> Drawn(bool clipped, const std::function<void(HDC)>& draw) {
    HDC dc = GetDC(0);
    FillSolidRect(dc, {0, 0, kW, kH}, RGB(250, 240, 200));
    if (clipped) {
      HRGN clip = CreateRectRgn(0, 0, 30, kH);
      HRGN right = CreateRectRgn(40, 10, kW, kH);
      CombineRgn(clip, clip, right, RGN_OR);
      SelectClipRgn(dc, clip);
      DeleteObject(clip);
      DeleteObject(right);
    }
    draw(dc);
    ReleaseDC(0, dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels.push_back(ScreenColor(x, y));
    return pixels;
  }
};

TEST_P(TextRunDrawTest, ARunDrawsWhatItsTextDraws) {
  FontDesc font;
  font.underline = true;
  const std::string text = "Check1\nLabel1";
  const auto run = desktop().text().Prepare(font, text);
  const COLORREF ink = RGB(30, 90, 160);
  for (bool clipped : {false, true}) {
    SCOPED_TRACE(clipped ? "clipped to two boxes" : "unclipped");
    const std::vector<COLORREF> by_text =
        Drawn(clipped, [&](HDC dc) { EXPECT_TRUE(DrawTextDesc(dc, 12, 5, text, font, ink)); });
    const std::vector<COLORREF> by_run =
        Drawn(clipped, [&](HDC dc) { EXPECT_TRUE(DrawTextRun(dc, 12, 5, *run, ink)); });
    EXPECT_EQ(by_run, by_text);
    EXPECT_NE(by_run, Drawn(clipped, [](HDC) {})) << "the text shows";
  }
}

TEST_P(TextRunDrawTest, ARunMadeAtOtherMeasuresDrawsNothing) {
  const auto run = desktop().text().Prepare(FontDesc{}, "Check1");
  desktop().text().PinFace(test_support::kPinnedFont);
  const std::vector<COLORREF> blank = Drawn(false, [](HDC) {});
  EXPECT_EQ(Drawn(false, [&](HDC dc) { EXPECT_FALSE(DrawTextRun(dc, 12, 5, *run, 0)); }), blank);
}

INSTANTIATE_TEST_SUITE_P(Depths, TextRunDrawTest,
                         ::testing::Values(ColorDepth::k32, ColorDepth::k8));

}  // namespace
}  // namespace vitrelle::testing
