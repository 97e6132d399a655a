// What a slider shows on the form: the groove's five rows, the thumb filled
// and outlined, the dotted focus cue and the border, and everywhere else the
// form's picture pixel for pixel (transparent) or BackColor (opaque), also
// where the thumb was before a drag moved it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SliderFixture.h"
#include "host/controls/Line.h"
#include "host/controls/Shape.h"

namespace vitrelle::slider::testing {
namespace {

using platform::COLORREF;
using platform::Rect;
using platform::RGB;

constexpr COLORREF kOrange = RGB(255, 128, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The groove's rows, top down, at 15 twips a pixel.
const std::vector<std::pair<int, COLORREF>> kGrooveRows{{7, RGB(128, 128, 128)},
                                                        {8, RGB(64, 64, 64)},
                                                        {9, kBlack},
                                                        {10, RGB(192, 192, 192)},
                                                        {11, RGB(224, 224, 224)}};

struct PixelCase {
  const char* name;
  Entries saved;
  // A drag from the first x to the second (twips of the slider), or none.
  std::optional<std::pair<int, int>> drag;
  // The colour outside the parts; none for the form's picture.
  std::optional<platform::OLE_COLOR> back_color;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class PixelTest : public SliderTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelTest, OutsideItsPartsTheSliderShowsThePictureOrItsColour) {
  const PixelCase& c = GetParam();
  CleraSlider& s = Load("Slider1", Bag(c.saved), {240, 240, 2400, 285});
  ShowForm();
  Advance(500);  // both captures done, the focus given
  ASSERT_EQ(Focused(), &s);
  if (c.drag) {
    PressOn(s, c.drag->first);
    for (int x = c.drag->first; x != c.drag->second; x += c.drag->second > x ? 15 : -15) {
      MoveOn(s, x);
    }
    ReleaseOn(s, c.drag->second);
  }

  const Rect area = RectOnForm(s);
  const std::vector<Rect> parts = SliderParts(s, area);
  const COLORREF colour = c.back_color ? form().ResolveColor(*c.back_color) : kBlack;
  int wrong = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      bool in_part = false;
      for (const Rect& p : parts) in_part = in_part || p.Contains({x, y});
      if (in_part) continue;
      const COLORREF want = c.back_color ? colour : background().ColorAt(x, y);
      if (Pixel(x, y) != want && wrong++ < 3) ADD_FAILURE() << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);

  // The parts themselves: the groove's rows at both ends and left of the
  // thumb, the thumb's fill and outline, a dot of the focus cue.
  const Rect thumb = RectOnForm(*s.Picture1());
  for (const auto& [row, want] : kGrooveRows) {
    EXPECT_EQ(Pixel(area.left + 6, area.top + row), want) << "row " << row;
    EXPECT_EQ(Pixel(area.left + s.TrackEnd() / 15 - 1, area.top + row), want) << "row " << row;
    EXPECT_EQ(Pixel(thumb.left - 1, area.top + row), want) << "row " << row;
  }
  EXPECT_EQ(Pixel(thumb.left + 3, thumb.top + 6), kOrange);
  EXPECT_EQ(Pixel(thumb.left + 3, thumb.top), kBlack);
  EXPECT_EQ(Pixel(thumb.left, thumb.top + 6), kBlack);
  EXPECT_EQ(Pixel(thumb.right - 1, thumb.top + 6), kBlack);
  EXPECT_EQ(Pixel(area.left + 4, area.top + 2), kBlack);
  if (s.BorderStyle() != core::kBorderNone) {
    EXPECT_EQ(Pixel(area.left + 40, area.top), kBlack);
    EXPECT_EQ(Pixel(area.left, area.top + 9), kBlack);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, PixelTest,
    ::testing::Values(
        PixelCase{"Transparent", {{"Value", Long(30)}}, std::nullopt, std::nullopt},
        // The thumb moved by the mouse: where it was shows the picture again.
        PixelCase{"TransparentAfterADrag", {{"Value", Long(30)}}, {{750, 1800}}, std::nullopt},
        PixelCase{"TransparentAfterADragBack", {{"Value", Long(90)}}, {{2100, 300}}, std::nullopt},
        PixelCase{"TransparentWithBorder",
                  {{"Value", Long(30)}, {"BorderStyle", Long(1)}},
                  std::nullopt,
                  std::nullopt},
        PixelCase{
            "Opaque", {{"Value", Long(30)}, {"BackStyle", Long(1)}}, std::nullopt, 0x8000000Fu},
        PixelCase{"OpaqueWithBorder",
                  {{"Value", Long(30)},
                   {"BackStyle", Long(1)},
                   {"BorderStyle", Long(1)},
                   {"BackColor", Long(0x00C0FFFF)}},
                  {{750, 1800}},
                  0x00C0FFFFu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, AnOvalThumbLeavesThePictureInItsCorners) {
  CleraSlider& s = Load("Slider1", Bag({{"Value", Long(50)}, {"Shape", Long(1)}}));
  ShowForm();
  Advance(500);
  const Rect thumb = RectOnForm(*s.Picture1());
  EXPECT_EQ(Pixel(thumb.left, thumb.top), background().ColorAt(thumb.left, thumb.top));
  EXPECT_EQ(Pixel(thumb.right - 1, thumb.bottom - 1),
            background().ColorAt(thumb.right - 1, thumb.bottom - 1));
  EXPECT_EQ(Pixel(thumb.left + 3, thumb.top + 6), kOrange);
}

TEST_F(SliderTest, TheFocusCueComesWithTheFocusAndGoesWithIt) {
  CleraSlider& s = Load("Slider1", Bag({{"BackStyle", Long(1)}}));
  CleraSlider& other = Load("Slider2", Bag({{"BackStyle", Long(1)}}), {240, 960, 1680, 285});
  ShowForm();
  const Rect area = RectOnForm(s);
  const COLORREF face = form().ResolveColor(0x8000000Fu);
  ASSERT_EQ(Focused(), &s);
  // Dashes one pixel on, one off: along the top and the bottom from x = 2,
  // down the sides from y = 2, at x = 2 and x = (1680 - 45) / 15 = 109.
  EXPECT_EQ(Pixel(area.left + 2, area.top + 2), kBlack);
  EXPECT_EQ(Pixel(area.left + 3, area.top + 2), face);
  EXPECT_EQ(Pixel(area.left + 108, area.top + 16), kBlack);
  EXPECT_EQ(Pixel(area.left + 109, area.top + 9), face);
  EXPECT_EQ(Pixel(area.left + 109, area.top + 10), kBlack);
  other.SetFocus();
  DoEvents();
  EXPECT_EQ(Pixel(area.left + 2, area.top + 2), face);
  EXPECT_EQ(Pixel(area.left + 108, area.top + 16), face);
}

TEST_F(SliderTest, NoFocusCueIsDrawnWhileACaptureIsUnderWay) {
  CleraSlider& s = Load("Slider1", Bag({{"BackStyle", Long(1)}}));
  CleraSlider& other = Load("Slider2", Bag({{"BackStyle", Long(1)}}), {240, 960, 1680, 285});
  ShowForm();
  other.SetFocus();
  DoEvents();
  core::SetCaptureInProgress(true);
  s.SetFocus();
  DoEvents();
  core::SetCaptureInProgress(false);
  const Rect area = RectOnForm(s);
  EXPECT_EQ(Pixel(area.left + 2, area.top + 2), form().ResolveColor(0x8000000Fu));
}

}  // namespace
}  // namespace vitrelle::slider::testing
